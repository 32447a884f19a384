// The builders of the command steps: each fills one PresetStep.
#include "shell/CommandPresets.h"

#include <QSize>

namespace preset {
namespace {

PresetStep step(PresetStep::Kind kind, const QString& target = {}, const QString& text = {}, const QVariant& value = {},
                const QStringList& texts = {}) {
  return PresetStep{kind, target, text, value, texts};
}

}  // namespace

using K = PresetStep::Kind;

PresetStep caption(const QString& text) { return step(K::Caption, {}, text); }
PresetStep locateKind(const QString& kind, bool workstationTable) {
  return step(K::LocateKind, {}, kind, workstationTable ? QVariant(QStringLiteral("workstation")) : QVariant());
}
PresetStep text(const QString& control, const QString& text) { return step(K::Text, control, text); }
PresetStep check(const QString& control, bool on) { return step(K::Checked, control, {}, on); }
PresetStep enable(const QString& control, bool on) { return step(K::Enabled, control, {}, on); }
PresetStep show(const QString& control, bool on) { return step(K::Visible, control, {}, on); }
PresetStep itemIndex(const QString& control, int index) { return step(K::ItemIndex, control, {}, index); }
PresetStep itemText(const QString& control, const QString& item) { return step(K::ItemText, control, item); }
PresetStep items(const QString& control, const QStringList& entries, const QVariantList& checked) {
  return step(K::Items, control, {}, checked.isEmpty() ? QVariant() : QVariant(checked), entries);
}
PresetStep appendItem(const QString& control, const QString& item) { return step(K::AppendItem, control, item); }
PresetStep today(const QString& control) { return step(K::Today, control); }
PresetStep size(int height, int width, const QString& control) {
  return step(K::Size, control, {}, QSize(width, height));
}
PresetStep widen(const QString& control, const QString& byWidthOf) { return step(K::Widen, control, byWidthOf); }
PresetStep columnWidths(const QString& grid, const QVariantList& widths) {
  return step(K::ColumnWidths, grid, {}, widths);
}
PresetStep gridGroup(const QString& grid, const QString& column) { return step(K::GridGroup, grid, column); }
PresetStep gridFooter(const QString& grid, bool on) { return step(K::GridFooter, grid, {}, on); }
PresetStep sql(const QString& dataset, const QString& statement) { return step(K::Sql, dataset, statement); }
PresetStep param(const QString& dataset, const QString& name, const QVariant& value) {
  return step(K::Param, dataset, name, value);
}
PresetStep paramFrom(const QString& dataset, const QString& name, const QString& sharedDatasetDotField) {
  return step(K::ParamFromDataset, dataset, name, sharedDatasetDotField);
}
PresetStep sharedSql(const QString& sharedDataset, const QString& statement) {
  return step(K::SharedSql, sharedDataset, statement);
}
PresetStep openShared(const QString& sharedDataset) { return step(K::OpenShared, sharedDataset); }
PresetStep dataSource(const QString& dataset, const QString& sharedDataset) {
  return step(K::DataSource, dataset, sharedDataset);
}
PresetStep call(const QString& handler, const QStringList& arguments) {
  return step(K::Call, handler, {}, {}, arguments);
}
PresetStep callAfterShow(const QString& handler, const QStringList& arguments) {
  return step(K::CallAfterShow, handler, {}, {}, arguments);
}
PresetStep makeChild() { return step(K::MakeChild); }
PresetStep makeSeparate() { return step(K::MakeSeparate); }
PresetStep stayOnTop() { return step(K::StayOnTop); }

}  // namespace preset
