// The table of modes: one row per mode and one for the residue, with the
// numbers SummarizeRow gives (the library's diagnostics), its flags where a
// row is not finite, larger than the signal or not an IMF, and a tick that
// puts the row in the partial sum.
#pragma once

#include "explorer/analysis/ModeSummary.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace explorer {

class ModesTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Row,
        Passes,
        LastRatio,
        Extrema,
        ZeroCrossings,
        ZeroCrossingFrequency,
        InstantaneousFrequency,
        EnergyShare,
        Flags,
        ColumnCount
    };
    // The number behind a cell, unrounded (a double, or an unsigned count);
    // none where the cell shows none.
    static constexpr int ValueRole = Qt::UserRole;

    explicit ModesTableModel(QObject* parent = nullptr);

    // The rows of a run: its diagnostics, the frequencies in frequencyUnit.
    // Every row is ticked but the residue: the sum of the modes.
    void SetRows(const RunDiagnostics& diagnostics, const QString& frequencyUnit);
    void Clear();

    // Ticked rows: modes, then the residue.
    const std::vector<bool>& Ticked() const { return ticked_; }
    void SetTicked(std::size_t row, bool ticked);
    const ModeSummary& Summary(std::size_t row) const { return summaries_[row]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The ticks changed: the partial sum is to be drawn again.
    void tickedChanged();

private:
    QVariant Value(std::size_t row, int column) const;
    QVariant Display(std::size_t row, int column) const;
    QString ToolTip(std::size_t row, int column) const;

    std::vector<ModeSummary> summaries_;
    std::vector<bool> ticked_;
    QString frequencyUnit_;
    QString noInstantaneousFrequency_;
    double meanEnvelopeLimit_ = 0.0;
};

// The name of row `row` of a decomposition of `modes` modes: "mode 1", ...,
// "residue".
QString RowName(std::size_t row, std::size_t modes);

} // namespace explorer
