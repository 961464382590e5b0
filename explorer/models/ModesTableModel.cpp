// The table's cells: numbers as the summary gives them, "—" where there is
// none (the ensembles keep no sifting facts; a row not finite has no
// counts), the flags in words with their measures in the tooltip.
#include "explorer/models/ModesTableModel.h"

#include "explorer/data/Csv.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

#include <cmath>

namespace explorer {

namespace {

const QString None = QStringLiteral("—");

QString Full(double value)
{
    return QString::fromStdString(ShortestDecimal(value));
}

QString Short(double value)
{
    return QString::number(value, 'g', 4);
}

QString Percent(double share)
{
    const double percent = 100.0 * share;
    return (percent == 0.0 || percent >= 0.01 ? QString::number(percent, 'f', 2) : QString::number(percent, 'g', 2)) +
           QStringLiteral(" %");
}

} // namespace

QString RowName(std::size_t row, std::size_t modes)
{
    return row < modes ? QStringLiteral("mode %1").arg(row + 1) : QStringLiteral("residue");
}

ModesTableModel::ModesTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ModesTableModel::SetRows(const RunDiagnostics& diagnostics, const QString& frequencyUnit)
{
    beginResetModel();
    summaries_.clear();
    for (std::size_t row = 0; row <= diagnostics.modes.size(); ++row)
        summaries_.push_back(SummarizeRow(diagnostics, row));
    ticked_.assign(summaries_.size(), true);
    ticked_.back() = false;
    frequencyUnit_ = frequencyUnit;
    noInstantaneousFrequency_ = QString::fromStdString(diagnostics.noInstantaneousFrequency);
    meanEnvelopeLimit_ = diagnostics.meanEnvelopeLimit;
    endResetModel();
    emit tickedChanged();
}

void ModesTableModel::Clear()
{
    beginResetModel();
    summaries_.clear();
    ticked_.clear();
    frequencyUnit_.clear();
    noInstantaneousFrequency_.clear();
    endResetModel();
    emit tickedChanged();
}

void ModesTableModel::SetTicked(std::size_t row, bool ticked)
{
    if (row >= ticked_.size() || ticked_[row] == ticked)
        return;
    ticked_[row] = ticked;
    const QModelIndex cell = index(static_cast<int>(row), Row);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit tickedChanged();
}

int ModesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(summaries_.size());
}

int ModesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ModesTableModel::Value(std::size_t row, int column) const
{
    const ModeSummary& s = summaries_[row];
    switch (column) {
    case Passes:
        return s.passes ? QVariant(static_cast<qulonglong>(*s.passes)) : QVariant();
    case LastRatio:
        return s.lastRatio ? QVariant(*s.lastRatio) : QVariant();
    case Extrema:
        return s.notFinite ? QVariant() : QVariant(static_cast<qulonglong>(s.Extrema()));
    case ZeroCrossings:
        return s.notFinite ? QVariant() : QVariant(static_cast<qulonglong>(s.zeroCrossings));
    case ZeroCrossingFrequency:
        return QVariant(s.zeroCrossingFrequency);
    case InstantaneousFrequency:
        return s.instantaneousFrequency ? QVariant(*s.instantaneousFrequency) : QVariant();
    case EnergyShare:
        return QVariant(s.energyShare);
    default:
        return {};
    }
}

QVariant ModesTableModel::Display(std::size_t row, int column) const
{
    const ModeSummary& s = summaries_[row];
    if (column == Row)
        return RowName(row, summaries_.size() - 1);
    if (column == Flags) {
        QStringList flags;
        if (s.notFinite)
            flags << QStringLiteral("not finite");
        if (s.largerThanSignal)
            flags << QStringLiteral("larger than the signal");
        if (s.notImf)
            flags << QStringLiteral("not an IMF");
        // A warning sign, so that a flagged row stands out in any colours.
        return flags.isEmpty() ? QString() : QStringLiteral("⚠ ") + flags.join(QStringLiteral(", "));
    }
    const QVariant value = Value(row, column);
    if (!value.isValid())
        return None;
    if (value.typeId() == QMetaType::ULongLong)
        return value;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return None;
    return column == EnergyShare ? Percent(number) : Short(number);
}

QString ModesTableModel::ToolTip(std::size_t row, int column) const
{
    const ModeSummary& s = summaries_[row];
    const bool residue = row + 1 == summaries_.size();
    const QVariant value = Value(row, column);
    const QString number = value.isValid() && value.typeId() == QMetaType::Double ? Full(value.toDouble()) : None;
    switch (column) {
    case Row:
        return QStringLiteral("Tick to add this row to the sum drawn over the signal");
    case Passes:
        return QStringLiteral("Sifting passes the mode took (none for the ensembles' means)");
    case LastRatio:
        return QStringLiteral("Energy ratio of the mode's last pass: %1").arg(number);
    case Extrema:
        return QStringLiteral("%1 maxima and %2 minima inside the record, as the sifting finds them")
            .arg(s.maxima)
            .arg(s.minima);
    case ZeroCrossings:
        return QStringLiteral("Sign changes between samples that are not zero");
    case ZeroCrossingFrequency:
        return QStringLiteral("Mean frequency from the zero crossings, (Z - 1) / (2 (t_last - t_first)): %1 %2")
            .arg(number, frequencyUnit_);
    case InstantaneousFrequency:
        if (residue)
            return QStringLiteral("Not computed for the residue: a trend has no meaningful frequency");
        if (!s.instantaneousFrequency)
            return QStringLiteral("Not known: %1").arg(noInstantaneousFrequency_);
        return QStringLiteral("Mean instantaneous frequency, weighted by the instantaneous amplitude (direct "
                              "quadrature): %1 %2")
            .arg(number, frequencyUnit_);
    case EnergyShare:
        return QStringLiteral("Share of the signal's energy, sum(c^2) / sum(signal^2): %1 (the shares add up to 1 "
                              "only for orthogonal modes)")
            .arg(number);
    case Flags: {
        QStringList lines;
        if (s.notFinite)
            lines << QStringLiteral("Not finite: a value of this row is not a finite number");
        if (s.largerThanSignal)
            lines << QStringLiteral("Larger than the signal: its largest magnitude is above the signal's");
        if (residue)
            lines << QStringLiteral("The residue is a trend: it is not tested as an IMF");
        else if (!s.notFinite && s.meanEnvelopeRatio) {
            lines << (s.notImf ? QStringLiteral("Not an IMF:") : QStringLiteral("An IMF:"));
            lines << QStringLiteral("%1 extrema and %2 zero crossings (an IMF's differ by at most one)")
                         .arg(s.Extrema())
                         .arg(s.zeroCrossings);
            lines << QStringLiteral("its envelopes' mean holds %1 of its energy (an IMF's at most %2)")
                         .arg(Full(*s.meanEnvelopeRatio), Full(meanEnvelopeLimit_));
        }
        return lines.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

QVariant ModesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= summaries_.size())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Display(row, index.column());
    case ValueRole:
        return Value(row, index.column());
    case Qt::ToolTipRole:
        return ToolTip(row, index.column());
    case Qt::CheckStateRole:
        return index.column() == Row ? QVariant(ticked_[row] ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ForegroundRole:
        return index.column() == Flags ? QVariant(QBrush(QColor(0xB0, 0x00, 0x00))) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() != Row && index.column() != Flags ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                  : QVariant();
    default:
        return {};
    }
}

QVariant ModesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Two lines each, so that the numbers, not the names, set the widths and
    // the flags keep room.
    const QString frequency =
        frequencyUnit_.isEmpty() ? QStringLiteral("Frequency") : QStringLiteral("Frequency (%1)").arg(frequencyUnit_);
    switch (section) {
    case Row: return QStringLiteral("Row\n(tick: in the sum)");
    case Passes: return QStringLiteral("Passes");
    case LastRatio: return QStringLiteral("Last\nratio");
    case Extrema: return QStringLiteral("Extrema");
    case ZeroCrossings: return QStringLiteral("Zero\ncrossings");
    case ZeroCrossingFrequency: return frequency + QStringLiteral("\nzero crossings");
    case InstantaneousFrequency: return frequency + QStringLiteral("\ninstantaneous");
    case EnergyShare: return QStringLiteral("Energy\nshare");
    case Flags: return QStringLiteral("Flags");
    default: return {};
    }
}

Qt::ItemFlags ModesTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Row)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ModesTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Row || role != Qt::CheckStateRole)
        return false;
    SetTicked(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked);
    return true;
}

} // namespace explorer
