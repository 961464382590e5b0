// The Explorer's layout, its menus and keys, and the path of data through
// it: read, chosen, run, shown.
#include "explorer/window/ExplorerWindow.h"

#include "explorer/analysis/PartialSum.h"
#include "explorer/data/ReadError.h"
#include "explorer/data/Readers.h"
#include "explorer/models/ModesTableModel.h"
#include "explorer/window/RulesPanel.h"
#include "explorer/window/SourcePanel.h"
#include "explorer/window/SpectrumPanel.h"
#include "explorer/window/StackedPlot.h"

#include <emd/TestSignal.h>

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>

namespace explorer {

namespace {

const QColor SignalColour(0xFF, 0x00, 0x00);
const QColor SumColour(0x00, 0x00, 0x80);
const QColor ResidueColour(0x40, 0x40, 0x40);
// One colour per mode, in turn.
const QColor ModeColours[] = {QColor(31, 119, 180), QColor(44, 160, 44),  QColor(148, 103, 189),
                              QColor(140, 86, 75),  QColor(227, 119, 194), QColor(23, 190, 207),
                              QColor(188, 189, 34), QColor(255, 127, 14)};

QString FileLabel(const FileContents& contents)
{
    return QString::fromStdString(contents.fileName);
}

} // namespace

ExplorerWindow::ExplorerWindow(QWidget* parent)
    : QMainWindow(parent), source_(new SourcePanel), rules_(new RulesPanel),
      runButton_(new QPushButton(QStringLiteral("Run"))), tabs_(new QTabWidget), modes_(new StackedPlot),
      sharedScale_(new QCheckBox(QStringLiteral("One value scale for every row"))), table_(new QTableView),
      model_(new ModesTableModel(this)), spectrum_(new SpectrumPanel), status_(new QLabel),
      progress_(new QProgressBar), cancelButton_(new QPushButton(QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("EMD Workbench — Explorer"));
    setAcceptDrops(true);
    // Closing the main window ends the program, whether or not this one is
    // open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* split = new QSplitter(Qt::Horizontal);
    QWidget* side = BuildSidePanel();
    split->addWidget(side);
    tabs_->addTab(BuildModesView(), QStringLiteral("Modes"));
    tabs_->addTab(spectrum_, QStringLiteral("Spectrum"));
    split->addWidget(tabs_);
    split->setStretchFactor(1, 1);
    split->setSizes({side->sizeHint().width(), 1000});
    setCentralWidget(split);

    progress_->setRange(0, kProgressSteps);
    progress_->setMaximumWidth(260);
    progress_->hide();
    cancelButton_->hide();
    cancelButton_->setToolTip(QStringLiteral("Stop what runs (Esc); what is shown stays"));
    statusBar()->addWidget(status_, 1);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancelButton_);
    BuildMenus();

    connect(&loading_, &QFutureWatcherBase::finished, this, [this] {
        const QFuture<TaskOutcome<FileContents>> future = loading_.future();
        if (future.resultCount() > 0)
            Loaded(future.result());
        else
            EndProgress(QStringLiteral("Reading cancelled: nothing changed"));
        LoadNext();
    });
    connect(&running_, &QFutureWatcherBase::finished, this, [this] {
        const QFuture<TaskOutcome<RunResult>> future = running_.future();
        if (future.resultCount() > 0)
            Decomposed(future.result());
        else
            EndProgress(QStringLiteral("Run cancelled: nothing changed"));
    });
    connect(&computing_, &QFutureWatcherBase::finished, this, [this] {
        const QFuture<TaskOutcome<SpectrumFigures>> future = computing_.future();
        if (future.resultCount() > 0)
            SpectrumReady(future.result());
        else
            EndProgress(QStringLiteral("Spectrum cancelled"));
    });
    for (QFutureWatcherBase* watcher : std::initializer_list<QFutureWatcherBase*>{&loading_, &running_, &computing_})
        connect(watcher, &QFutureWatcherBase::progressValueChanged, progress_, &QProgressBar::setValue);
    // A stage whose progress cannot be measured: its name, and a bar that
    // only moves.
    connect(&running_, &QFutureWatcherBase::progressTextChanged, this, [this](const QString& stage) {
        if (stage.isEmpty() || !running_.isRunning())
            return;
        status_->setText(stage);
        progress_->setRange(0, 0);
    });

    connect(runButton_, &QPushButton::clicked, this, &ExplorerWindow::Run);
    connect(cancelButton_, &QPushButton::clicked, this, &ExplorerWindow::Cancel);
    connect(source_, &SourcePanel::sourceChosen, this, &ExplorerWindow::ShowSource);
    connect(source_, &SourcePanel::choiceChanged, this, &ExplorerWindow::ChooseAgain);
    connect(model_, &ModesTableModel::tickedChanged, this, &ExplorerWindow::ShowPartialSum);
    connect(sharedScale_, &QCheckBox::toggled, modes_, &StackedPlot::SetSharedScale);
    connect(spectrum_, &SpectrumPanel::computeRequested, this, &ExplorerWindow::ComputeSpectrum);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(1500, screen.width() * 9 / 10), std::min(980, screen.height() * 9 / 10));
    EndProgress(QStringLiteral("Open a file (Ctrl+O, or drop it here), or take the test signal"));
    UpdateActions();
}

ExplorerWindow::~ExplorerWindow()
{
    // The tasks' results would come to a window that has gone.
    for (QFutureWatcherBase* watcher : std::initializer_list<QFutureWatcherBase*>{&loading_, &running_, &computing_}) {
        watcher->disconnect(this);
        watcher->cancel();
        watcher->waitForFinished();
    }
}

QWidget* ExplorerWindow::BuildSidePanel()
{
    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    auto* dataBox = new QGroupBox(QStringLiteral("Data"));
    (new QVBoxLayout(dataBox))->addWidget(source_);
    auto* rulesBox = new QGroupBox(QStringLiteral("Rules"));
    (new QVBoxLayout(rulesBox))->addWidget(rules_);
    runButton_->setToolTip(QStringLiteral("Decompose the signal with these rules (Ctrl+R)"));
    layout->addWidget(dataBox);
    layout->addWidget(rulesBox);
    layout->addWidget(runButton_);
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(side);
    // As wide as its controls where the screen has room; narrower, and
    // scrolling, where it has not.
    scroll->setMinimumWidth(std::min(side->sizeHint().width() + 24, 280));
    return scroll;
}

QWidget* ExplorerWindow::BuildModesView()
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(modes_);
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    sharedScale_->setToolTip(QStringLiteral("Every row on the value scale of the largest, or each on its own"));
    auto* tableLabel = new QLabel(QStringLiteral("T&able of modes (tick a row to add it to the sum drawn over the "
                                                 "signal)"));
    tableLabel->setBuddy(table_);
    lowerLayout->addWidget(tableLabel);
    lowerLayout->addWidget(sharedScale_);
    lowerLayout->addWidget(table_, 1);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(scroll);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({700, 240});
    return split;
}

void ExplorerWindow::BuildMenus()
{
    // Alt+F is the charts' "fit the values", as in the main window: the
    // menu's mnemonic is another letter.
    QMenu* file = menuBar()->addMenu(QStringLiteral("Fi&le"));
    file->addAction(QStringLiteral("&Open…"), QKeySequence::Open, this, [this] {
        const QStringList paths = QFileDialog::getOpenFileNames(
            this, QStringLiteral("Open data"), QString(),
            QStringLiteral("Data (*.csv *.tsv *.txt *.dat *.npy *.mat *.wav *.flac *.ogg *.aif *.aiff *.au);;"
                           "All files (*)"));
        if (!paths.isEmpty())
            OpenFiles(paths);
    });
    file->addAction(QStringLiteral("The &test signal"), this, &ExplorerWindow::ShowTestSignal);
    file->addSeparator();
    QMenu* exports = file->addMenu(QStringLiteral("&Export"));
    const QString tables = QStringLiteral("CSV (*.csv);;NumPy (*.npy);;MATLAB (*.mat)");
    exports->addAction(QStringLiteral("&Modes and residue…"), QKeySequence(Qt::CTRL | Qt::Key_S), this, [this, tables] {
        const QString path = AskForFile(QStringLiteral("Export the modes and the residue"), tables);
        if (!path.isEmpty())
            ExportModes(path);
    });
    exports->addAction(QStringLiteral("&Partial sum…"), this, [this, tables] {
        const QString path = AskForFile(QStringLiteral("Export the partial sum"), tables);
        if (!path.isEmpty())
            ExportPartialSum(path);
    });
    exports->addAction(QStringLiteral("&Spectrum table…"), this, [this, tables] {
        const QString path = AskForFile(QStringLiteral("Export the spectrum"), tables);
        if (!path.isEmpty())
            ExportSpectrum(path);
    });
    exports->addAction(QStringLiteral("P&icture of this view…"), QKeySequence(Qt::CTRL | Qt::Key_P), this, [this] {
        const QString path = AskForFile(QStringLiteral("Save a picture"), QStringLiteral("PNG (*.png);;SVG (*.svg)"));
        if (!path.isEmpty())
            SavePicture(path);
    });
    file->addAction(QStringLiteral("Copy as &Python"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this, [this] {
        QApplication::clipboard()->setText(PythonText());
        status_->setText(QStringLiteral("The Python lines are on the clipboard"));
    });
    file->addSeparator();
    file->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);

    QMenu* run = menuBar()->addMenu(QStringLiteral("&Run"));
    runAction_ = run->addAction(QStringLiteral("&Decompose"), QKeySequence(Qt::CTRL | Qt::Key_R), this,
                                &ExplorerWindow::Run);
    run->addAction(QStringLiteral("&Spectrum"), QKeySequence(Qt::CTRL | Qt::Key_H), this,
                   &ExplorerWindow::ComputeSpectrum);
    cancelAction_ = run->addAction(QStringLiteral("&Cancel"), QKeySequence(Qt::Key_Escape), this,
                                   &ExplorerWindow::Cancel);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Modes"), QKeySequence(Qt::CTRL | Qt::Key_1), this,
                    [this] { tabs_->setCurrentIndex(0); });
    view->addAction(QStringLiteral("&Spectrum"), QKeySequence(Qt::CTRL | Qt::Key_2), this,
                    [this] { tabs_->setCurrentIndex(1); });
    view->addSeparator();
    // The charts' keys, for the stack on view: every row at once.
    const auto stack = [this] { return tabs_->currentIndex() == 0 ? modes_ : spectrum_->Attributes(); };
    view->addAction(QStringLiteral("&Back"), QKeySequence(Qt::ALT | Qt::Key_Left), this, [stack] { stack()->GoBack(); });
    view->addAction(QStringLiteral("&Forward"), QKeySequence(Qt::ALT | Qt::Key_Right), this,
                    [stack] { stack()->GoForward(); });
    view->addAction(QStringLiteral("&Fit the values to the time shown"), QKeySequence(Qt::ALT | Qt::Key_F), this,
                    [stack] { stack()->FitValues(); });
    QAction* shared = view->addAction(QStringLiteral("One value &scale"));
    shared->setCheckable(true);
    connect(shared, &QAction::toggled, sharedScale_, &QCheckBox::setChecked);
    connect(sharedScale_, &QCheckBox::toggled, shared, &QAction::setChecked);
}

QString ExplorerWindow::AskForFile(const QString& title, const QString& filters)
{
    QString chosen;
    QString path = QFileDialog::getSaveFileName(this, title, QString(), filters, &chosen);
    // The filter chosen names the ending where the person typed none.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        const qsizetype star = chosen.indexOf(QLatin1String("*."));
        if (star >= 0)
            path += chosen.mid(star + 1, chosen.indexOf(QLatin1Char(')'), star) - star - 1);
    }
    return path;
}

void ExplorerWindow::OpenFiles(const QStringList& paths)
{
    pending_ += paths;
    if (!loading_.isRunning())
        LoadNext();
}

void ExplorerWindow::LoadNext()
{
    if (pending_.isEmpty() || loading_.isRunning())
        return;
    const std::string path = pending_.takeFirst().toStdString();
    StartProgress(QStringLiteral("Reading %1…").arg(QString::fromStdString(FileNameOf(path))), true);
    loading_.setFuture(StartTask<FileContents>([path](const emd::Progress& progress) {
        return ReadDataFile(path, progress);
    }));
}

void ExplorerWindow::Loaded(const TaskOutcome<FileContents>& outcome)
{
    if (!outcome.value) {
        EndProgress(QString());
        ShowError(outcome.error);
        return;
    }
    auto contents = std::make_shared<const FileContents>(*outcome.value);
    DataEntry source;
    source.label = FileLabel(*contents);
    source.choice = DefaultChoice(*contents);
    source.unit = QString::fromStdString(source.choice.rateUnit);
    source.contents = contents;
    // The file's first choice must give a signal, or nothing changes.
    try {
        Signal signal = ChooseSignal(*contents, source.choice);
        if (!source.unit.isEmpty())
            signal.timeUnit = source.unit.toStdString();
        sources_.push_back(source);
        source_->AddSource(source.label);
        ShowSource(source_->CurrentSource());
        EndProgress(QStringLiteral("Read %1: %2 samples").arg(source.label).arg(signal.y.size()));
    } catch (const ReadError& error) {
        EndProgress(QString());
        ShowError(QString::fromStdString(error.what()));
    }
}

void ExplorerWindow::ShowSignal(Signal signal, const QString& label)
{
    DataEntry source;
    source.label = label;
    source.signal = std::make_shared<const Signal>(std::move(signal));
    sources_.push_back(source);
    source_->AddSource(label);
    ShowSource(source_->CurrentSource());
}

void ExplorerWindow::ShowTestSignal()
{
    const emd::SampledSignal sampled = emd::TestSignal(emd::kDefaultComponents, emd::kTestSignalSamples, 1u);
    Signal signal;
    signal.name = "test signal";
    signal.x = sampled.x;
    signal.y = sampled.y;
    signal.origin.source = SignalSource::TestSignal;
    ShowSignal(std::move(signal), QStringLiteral("test signal"));
}

void ExplorerWindow::ShowSource(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= sources_.size())
        return;
    const DataEntry& source = sources_[static_cast<std::size_t>(index)];
    source_->ShowChannels(source.contents.get(), source.choice, source.unit);
    if (source.signal) {
        UseSignal(source.signal);
        return;
    }
    ChooseAgain();
}

void ExplorerWindow::ChooseAgain()
{
    const int index = source_->CurrentSource();
    if (index < 0 || static_cast<std::size_t>(index) >= sources_.size())
        return;
    DataEntry& source = sources_[static_cast<std::size_t>(index)];
    if (!source.contents)
        return;
    try {
        const SignalChoice choice = source_->Choice();
        Signal signal = ChooseSignal(*source.contents, choice);
        if (!source_->TimeUnit().isEmpty())
            signal.timeUnit = source_->TimeUnit().toStdString();
        source.choice = choice;
        source.unit = source_->TimeUnit();
        UseSignal(std::make_shared<const Signal>(std::move(signal)));
    } catch (const std::exception& error) {
        // The choice goes back to the one that gave the signal shown.
        source_->ShowChannels(source.contents.get(), source.choice, source.unit);
        ShowError(QString::fromStdString(error.what()));
    }
}

void ExplorerWindow::UseSignal(std::shared_ptr<const Signal> signal)
{
    if (signal_ == signal)
        return;
    signal_ = std::move(signal);
    rules_->SetSignalLength(signal_->y.size());
    decomposition_.reset();
    decomposed_.reset();
    figures_.reset();
    partialSum_.clear();
    model_->Clear();
    spectrum_->Clear(QStringLiteral("Run a decomposition, then compute its spectrum"));
    ShowModes();
    setWindowTitle(QStringLiteral("EMD Workbench — Explorer — %1").arg(QString::fromStdString(signal_->name)));
    UpdateActions();
}

void ExplorerWindow::ShowModes()
{
    if (!signal_) {
        modes_->SetRows({});
        return;
    }
    std::vector<StackRow> rows;
    std::vector<PlotLine> signalLines{{QStringLiteral("signal"), SignalColour, &signal_->x, signal_->y.data()}};
    if (decomposition_)
        signalLines.push_back({QStringLiteral("sum"), SumColour, &signal_->x, partialSum_.data()});
    rows.push_back({QStringLiteral("signal"), std::move(signalLines)});
    if (decomposition_) {
        const std::size_t modes = decomposition_->modeCount;
        for (std::size_t k = 0; k <= modes; ++k) {
            const QColor colour = k < modes ? ModeColours[k % std::size(ModeColours)] : ResidueColour;
            const double* values = k < modes ? decomposition_->Mode(k).data() : decomposition_->residue.data();
            rows.push_back({RowName(k, modes), {{RowName(k, modes), colour, &signal_->x, values}}});
        }
    }
    modes_->SetRows(std::move(rows));
}

void ExplorerWindow::ShowPartialSum()
{
    if (!decomposition_ || !signal_)
        return;
    partialSum_ = PartialSum(*decomposition_, model_->Ticked());
    if (modes_->RowCount() == 0)
        return;
    modes_->ReplaceLines(0, {{QStringLiteral("signal"), SignalColour, &signal_->x, signal_->y.data()},
                             {QStringLiteral("sum"), SumColour, &signal_->x, partialSum_.data()}});
}

std::vector<std::size_t> ExplorerWindow::TickedModes() const
{
    std::vector<std::size_t> modes;
    const std::vector<bool>& ticked = model_->Ticked();
    for (std::size_t k = 0; decomposition_ && k < decomposition_->modeCount; ++k) {
        if (ticked[k])
            modes.push_back(k);
    }
    return modes;
}

void ExplorerWindow::Run()
{
    if (!signal_ || Busy())
        return;
    try {
        runSettings_ = rules_->Settings();
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(error.what()));
        return;
    }
    const std::shared_ptr<const Signal> signal = signal_;
    const RunSettings settings = runSettings_;
    // EMD's progress counts modes against the most it may take: a bar that
    // only moves; the ensembles count members, and fill it.
    const bool measurable = settings.method != Method::Emd || settings.sifting.modes.has_value();
    static const char* const names[] = {"EMD", "EEMD", "CEEMDAN"};
    StartProgress(QStringLiteral("Running %1…").arg(QLatin1String(names[static_cast<int>(settings.method)])),
                  measurable);
    running_.setFuture(
        StartTask<RunResult>([signal, settings](const emd::Progress& progress, const TaskStage& stage) {
            return RunAndDiagnose(*signal, settings, progress,
                                  [&stage] { return stage(QStringLiteral("Diagnosing the modes…")); });
        }));
    UpdateActions();
}

void ExplorerWindow::Decomposed(const TaskOutcome<RunResult>& outcome)
{
    if (!outcome.value) {
        EndProgress(QString());
        ShowError(outcome.error);
        return;
    }
    decomposition_ = std::make_shared<const emd::Decomposition>(outcome.value->decomposition);
    decomposed_ = signal_;
    ranWith_ = runSettings_;
    figures_.reset();
    spectrum_->Clear(QStringLiteral("Press Compute for the spectrum of the ticked modes"));
    model_->SetRows(outcome.value->diagnostics, QString::fromStdString(FrequencyUnit(signal_->timeUnit)));
    partialSum_ = PartialSum(*decomposition_, model_->Ticked());
    ShowModes();
    EndProgress(QStringLiteral("%1 modes").arg(decomposition_->modeCount));
    UpdateActions();
}

void ExplorerWindow::ComputeSpectrum()
{
    if (!decomposition_ || Busy())
        return;
    spectrumSettings_ = spectrum_->Settings(TickedModes());
    if (spectrumSettings_.modes.empty()) {
        ShowError(QStringLiteral("Tick at least one mode in the table of modes for its spectrum"));
        return;
    }
    const std::shared_ptr<const Signal> signal = decomposed_;
    const std::shared_ptr<const emd::Decomposition> decomposition = decomposition_;
    const SpectrumSettings settings = spectrumSettings_;
    StartProgress(QStringLiteral("Computing the spectrum…"), false);
    computing_.setFuture(StartTask<SpectrumFigures>([signal, decomposition, settings](const emd::Progress&) {
        return explorer::ComputeSpectrum(*signal, *decomposition, settings);
    }));
    tabs_->setCurrentIndex(1);
    UpdateActions();
}

void ExplorerWindow::SpectrumReady(const TaskOutcome<SpectrumFigures>& outcome)
{
    if (!outcome.value) {
        EndProgress(QString());
        ShowError(outcome.error);
        return;
    }
    figures_ = *outcome.value;
    spectrumWith_ = spectrumSettings_;
    spectrum_->Show(*figures_, *decomposed_, spectrumWith_);
    EndProgress(QStringLiteral("Spectrum of %1 modes: %2 samples binned, %3 left out")
                    .arg(spectrumWith_.modes.size())
                    .arg(figures_->spectrum.kept)
                    .arg(figures_->spectrum.leftOut.Total()));
    UpdateActions();
}

void ExplorerWindow::Cancel()
{
    for (QFutureWatcherBase* watcher : std::initializer_list<QFutureWatcherBase*>{&loading_, &running_, &computing_})
        watcher->cancel();
    pending_.clear();
}

bool ExplorerWindow::Busy() const
{
    return loading_.isRunning() || running_.isRunning() || computing_.isRunning();
}

void ExplorerWindow::StartProgress(const QString& what, bool measurable)
{
    status_->setText(what);
    progress_->setRange(0, measurable ? kProgressSteps : 0);
    progress_->setValue(0);
    progress_->show();
    cancelButton_->show();
}

void ExplorerWindow::EndProgress(const QString& message)
{
    progress_->hide();
    cancelButton_->hide();
    status_->setText(message);
    UpdateActions();
    emit taskEnded();
}

void ExplorerWindow::ShowError(const QString& message)
{
    lastError_ = message;
    status_->setText(message);
    // Not modal to the loop: the window stays responsive, and a test or a
    // script can go on.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ExplorerWindow::UpdateActions()
{
    const bool busy = Busy();
    runButton_->setEnabled(signal_ && !busy);
    runAction_->setEnabled(signal_ && !busy);
    cancelAction_->setEnabled(busy);
    spectrum_->ComputeButton()->setEnabled(decomposition_ && !busy);
}

void ExplorerWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ExplorerWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        OpenFiles(paths);
    }
}

void ExplorerWindow::closeEvent(QCloseEvent* event)
{
    Cancel();
    QMainWindow::closeEvent(event);
}

} // namespace explorer
