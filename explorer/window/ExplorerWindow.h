// The Explorer: the engine on the person's own data, in a window of its own.
// Data come in from files (text tables, sound, .npy, .mat), the main window
// or the test signal; the rules panel sets a run, which runs off the GUI
// thread with its progress and a Cancel; the modes are shown stacked on one
// time axis with a table of what each is; the spectrum of the chosen modes
// beside; and everything shown can be exported, or had again in Python.
#pragma once

#include "explorer/analysis/RunResult.h"
#include "explorer/analysis/RunSettings.h"
#include "explorer/analysis/SpectrumSettings.h"
#include "explorer/data/FileContents.h"
#include "explorer/data/Signal.h"
#include "explorer/models/BackgroundTask.h"

#include <emd/Decomposition.h>

#include <QFutureWatcher>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace explorer {

class ModesTableModel;
class RulesPanel;
class SourcePanel;
class SpectrumPanel;
class StackedPlot;

class ExplorerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ExplorerWindow(QWidget* parent = nullptr);
    ~ExplorerWindow() override;

    // Reads the files, one after the other, off the GUI thread; each one
    // read becomes the data shown. A file that cannot be read changes
    // nothing and says why.
    void OpenFiles(const QStringList& paths);
    // Shows a signal that is no file's (the main window's, the test signal).
    void ShowSignal(Signal signal, const QString& label);
    // The test signal, the main window's first (seed 1).
    void ShowTestSignal();

    // Starts a run of the current signal with the rules panel's settings;
    // the spectrum of the ticked modes, with the spectrum panel's.
    void Run();
    void ComputeSpectrum();
    // Stops what runs; what was shown stays.
    void Cancel();
    bool Busy() const;

    // Writes what is shown. Each returns false, having said why, when there
    // is nothing to write or the file cannot be written.
    bool ExportModes(const QString& path);
    bool ExportPartialSum(const QString& path);
    bool ExportSpectrum(const QString& path);
    // A picture of the view on top (the modes, or the spectrum): PNG, or SVG
    // for a name ending in .svg.
    bool SavePicture(const QString& path);
    // The lines of Python that give the same result from the same data.
    QString PythonText() const;

    // What the window holds, for the companion and the tests.
    const Signal* CurrentSignal() const { return signal_.get(); }
    const emd::Decomposition* CurrentDecomposition() const { return decomposition_.get(); }
    const SpectrumFigures* CurrentSpectrum() const { return figures_ ? &*figures_ : nullptr; }
    const std::vector<double>& PartialSumShown() const { return partialSum_; }
    ModesTableModel* Model() const { return model_; }
    StackedPlot* Modes() const { return modes_; }
    RulesPanel* Rules() const { return rules_; }
    SourcePanel* Source() const { return source_; }
    SpectrumPanel* Spectrum() const { return spectrum_; }
    QTabWidget* Tabs() const { return tabs_; }
    QProgressBar* Progress() const { return progress_; }
    QString LastError() const { return lastError_; }

signals:
    // A load, run or spectrum has ended, however it ended.
    void taskEnded();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One entry of the list of data: a file's contents with the choice made
    // of them, or a signal of its own.
    struct DataEntry {
        QString label;
        std::shared_ptr<const FileContents> contents;
        std::shared_ptr<const Signal> signal;
        SignalChoice choice;
        QString unit;
    };

    void BuildMenus();
    QWidget* BuildSidePanel();
    QWidget* BuildModesView();
    void LoadNext();
    void Loaded(const TaskOutcome<FileContents>& outcome);
    void Decomposed(const TaskOutcome<RunResult>& outcome);
    void SpectrumReady(const TaskOutcome<SpectrumFigures>& outcome);
    void ShowSource(int index);
    void ChooseAgain();
    void UseSignal(std::shared_ptr<const Signal> signal);
    void ShowModes();
    void ShowPartialSum();
    void StartProgress(const QString& what, bool measurable);
    void EndProgress(const QString& message);
    void ShowError(const QString& message);
    void UpdateActions();
    std::vector<std::size_t> TickedModes() const;
    QString AskForFile(const QString& title, const QString& filters);
    // Writes what is shown (if it is) with write, or says why not.
    bool WriteOut(const QString& path, bool shown, const QString& what,
                  const std::function<void(const std::string&)>& write);

    SourcePanel* source_;
    RulesPanel* rules_;
    QPushButton* runButton_;
    QTabWidget* tabs_;
    StackedPlot* modes_;
    QCheckBox* sharedScale_;
    QTableView* table_;
    ModesTableModel* model_;
    SpectrumPanel* spectrum_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* cancelButton_;
    QAction* runAction_;
    QAction* cancelAction_;

    std::vector<DataEntry> sources_;
    std::shared_ptr<const Signal> signal_;
    // The last result and what made it: the signal and the settings.
    std::shared_ptr<const emd::Decomposition> decomposition_;
    std::shared_ptr<const Signal> decomposed_;
    RunSettings ranWith_;
    std::vector<double> partialSum_;
    std::optional<SpectrumFigures> figures_;
    SpectrumSettings spectrumWith_;

    QStringList pending_;
    QFutureWatcher<TaskOutcome<FileContents>> loading_;
    QFutureWatcher<TaskOutcome<RunResult>> running_;
    QFutureWatcher<TaskOutcome<SpectrumFigures>> computing_;
    RunSettings runSettings_;
    SpectrumSettings spectrumSettings_;
    QString lastError_;
};

} // namespace explorer
