// The steps of the document, stock-operation, money and voucher commands:
// a sample of commands checked step by step together with the kind and
// caption of their command row, and the tables checked against the command
// table as a whole (every entry a real command, every document command
// laying out its grid, every voucher on the workstation's kinds).
#include <gtest/gtest.h>

#include <QSet>
#include <QSize>

#include "data/Fields.h"
#include "shell/CommandBar.h"
#include "shell/CommandPresets.h"
#include "shell/FrameFixture.h"

namespace {

using namespace preset;

std::string describe(const PresetStep& s) {
  QString d = QStringLiteral("%1 '%2' '%3' <%4>").arg(int(s.kind)).arg(s.target, s.text, s.value.toString());
  if (s.value.type() == QVariant::List) {
    QStringList parts;
    for (const QVariant& v : s.value.toList()) parts << v.toString();
    d += QStringLiteral(" [") + parts.join(QLatin1Char(',')) + QLatin1Char(']');
  }
  if (!s.texts.isEmpty()) d += QStringLiteral(" (") + s.texts.join(QLatin1Char(',')) + QLatin1Char(')');
  return d.toStdString();
}

std::string describe(const PresetSteps& steps) {
  std::string d;
  for (const PresetStep& s : steps) d += "\n  " + describe(s);
  return d;
}

bool same(const PresetStep& a, const PresetStep& b) {
  return a.kind == b.kind && a.target == b.target && a.text == b.text && a.value == b.value && a.texts == b.texts;
}

bool same(const PresetSteps& a, const PresetSteps& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

// The steps of a command from whichever of the two tables holds it; a
// command in both is a fault of the tables.
PresetSteps stepsOf(const QString& handler) {
  const bool document = documentCommandPresets().contains(handler);
  const bool money = moneyCommandPresets().contains(handler);
  EXPECT_FALSE(document && money) << handler.toStdString();
  return document ? documentCommandPresets().value(handler) : moneyCommandPresets().value(handler);
}

bool hasStep(const PresetSteps& steps, PresetStep::Kind kind, const QString& target) {
  for (const PresetStep& s : steps)
    if (s.kind == kind && s.target == target) return true;
  return false;
}

class CommandPresetTablesTest : public FrameTest {
 protected:
  const Command* command(const QString& name) { return frame.dxBarManager1->find(name); }
};

// A sample of commands: window, kind and caption from the command row, and
// exactly the steps of the table, in order.
TEST_F(CommandPresetTablesTest, SampleCommandsCarryTheirSteps) {
  const PresetStep grid = call(L("Grid_Duzenle"));
  const PresetStep caption = rowCaption(), kind = rowKind();
  // clang-format off
  struct Case {
    const char* handler;
    const char* window;
    const char* kind;     // nullptr: none
    const char* caption;  // nullptr: as designed
    PresetSteps steps;
  } cases[] = {
      // An invoice whose caption is the kind: the caption before the kind.
      {"MalAlFaturas1Click", "TFormSatis_Islem", "Faturalı Alış", "Faturalı Alış", {caption, kind, grid}},
      // The express sale: caption other than the kind, per-record controls
      // before the grid.
      {"ExpressKasa1Click", "TFormSatis_Islem", "Express Kasa", "Express Satış",
       {caption, kind, call(L("Pesin_Enabled")), grid}},
      {"Expressade1Click", "TFormSatis_Islem", "Express İade", "Express İade",
       {caption, kind, call(L("Pesin_Enabled")), grid}},
      {"Konsinyekadersaliyesi1Click", "TFormIrsaliye", "Verilen İade Konsinye", "Verilen İade Konsinye", {grid}},
      // Stock slips: the slip kinds carry captions of their own.
      {"FireFii2Click", "TFormStokArtAzl", "Fire", "Stok Fire", {grid}},
      {"SarfFii1Click", "TFormStokArtAzl", "Sarf", "Stok Sarf", {grid}},
      {"DevirFii1Click", "TFormStokArtAzl", "Devir", "Stok Devir", {grid}},
      {"StokAzalt1Click", "TFormStokArtAzl", "Stok Azalt", "Stok Azalt", {grid}},
      // Gift notes cannot be invoiced.
      {"AlnanHediye1Click", "TFormIrsaliye", "Alınan Hediye", "Alınan Hediye",
       {show(L("Faturalandr1"), false), grid}},
      {"VerilenHediye1Click", "TFormIrsaliye", "Verilen Hediye", "Verilen Hediye",
       {show(L("Faturalandr1"), false), grid}},
      {"StokndirimKalemleri1Click", "TFormIndirim_Kalemleri", nullptr, nullptr, {makeSeparate()}},
      // Orders hide bar items by their direction, after the caption and the
      // kind; the supplier order before its caption.
      {"ToptanVerilenSipari1Click", "TFormSiparis", "Toptan Gelen Sipariş", "Müşteri den Gelen Toptan Sipariş",
       {caption, kind, show(L("dxBarButton6"), false), show(L("dxBarButton16"), false), grid}},
      {"PerakendeVerilenSipari1Click", "TFormSiparis", "Perakende Gelen Sipariş",
       "Müşteri den Gelen Perakende Sipariş", {caption, kind, show(L("dxBarButton6"), false), grid}},
      {"Al5Click", "TFormSiparis", "Verilen Sipariş", "Tedarikçiye Verilen Sipariş",
       {show(L("dxBarButton13"), false), caption, kind, grid}},
      {"dxBarButton3Click", "TFormProforma", "Verilen Proforma Fatura", "Tedarikçiden Gelen Proforma",
       {caption, kind, grid}},
      // The cash view on today, its date filter locked on.
      {"GnlkKasa1Click", "TFormKasa", nullptr, nullptr,
       {today(L("DateTimePicker1")), today(L("DateTimePicker2")), check(L("CheckBoxTarih"), true),
        enable(L("CheckBoxTarih"), false)}},
      {"dxBarButton32Click", "TFormMail_Order_Odeme", nullptr, nullptr, {makeChild()}},
      // Vouchers: the workstation's kinds, the grid after showing.
      {"DierFiler1Click", "TFormTahsilatMak", "Cari Borçlandır", "Cari Borçlandır",
       {locateKind(L("Cari Borçlandır"), true), callAfterShow(L("Grid_Duzenle"))}},
      {"CariAlacaklandr1Click", "TFormTahsilatMak", "Cari Alacaklandır", "Cari Alacaklandır",
       {locateKind(L("Cari Alacaklandır"), true), callAfterShow(L("Grid_Duzenle"))}},
      {"PersonelMaa1Click", "TFormTahsilatMak", "Personel Maaş", "Personel Maaşı",
       {locateKind(L("Personel Maaş"), true), callAfterShow(L("Grid_Duzenle"))}},
      // Kind and caption only: no steps of their own.
      {"TahsilatMakbuzu1Click", "TFormTahsilatMak1", "Tahsilat", "Tahsilat İşlemi", {}},
      {"HesabaParaYatrma1Click", "TFormBankaYatirma", "Para Yatır", nullptr, {}},
      {"HesaptanParaekme1Click", "TFormBankaYatirma", "Para Çek", "Bankadan Para Çekme", {}},
      {"BankaFaizGelirleri1Click", "TFormBankaOdeme", "Banka Faiz Gelirleri", "Banka Faiz Gelirleri", {}},
      {"ReyonDzenleme1Click", "TFormReyon_Duzenle", "Reyona Ekle", nullptr, {}},
      {"GelenArzalar1Click", "TFormAriza_Form", "Gelen Ariza", nullptr, {}},
      {"KasaDvizAl1Click", "TFormDovizSatis", nullptr, "Döviz Alım Satım İşlemi", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    const Command* row = command(L(c.handler));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->window, L(c.window));
    EXPECT_EQ(row->kind, c.kind ? L(c.kind) : QString());
    EXPECT_EQ(row->windowCaption, c.caption ? L(c.caption) : QString());
    const PresetSteps steps = stepsOf(L(c.handler));
    EXPECT_TRUE(same(steps, c.steps)) << "got:" << describe(steps) << "\nwanted:" << describe(c.steps);
  }
}

// Each entry of the two tables is a command of the command table that opens
// a window; a kind located by a step is the row's own kind (or the row's
// kind placed by rowKind, on a row that has one).
TEST_F(CommandPresetTablesTest, EveryEntryIsACommandThatOpensAWindow) {
  int entries = 0;
  for (const PresetTable* table : {&documentCommandPresets(), &moneyCommandPresets()}) {
    for (auto it = table->begin(); it != table->end(); ++it) {
      ++entries;
      SCOPED_TRACE(it.key().toStdString());
      const Command* row = command(it.key());
      ASSERT_NE(row, nullptr);
      EXPECT_FALSE(row->window.isEmpty());
      EXPECT_FALSE(it.value().isEmpty());
      for (const PresetStep& s : it.value())
        if (s.kind == PresetStep::Kind::LocateKind) {
          EXPECT_EQ(s.text.isEmpty() ? row->kind : s.text, row->kind);
          EXPECT_FALSE(row->kind.isEmpty());
        }
    }
  }
  // 10 invoices, 10 delivery notes, 5 stock slips, 2 gift notes, the
  // discount items, 3 orders, 3 proformas; the cash view, the mail order
  // payment and 4 vouchers.
  EXPECT_EQ(documentCommandPresets().size(), 34);
  EXPECT_EQ(moneyCommandPresets().size(), 6);
  EXPECT_EQ(entries, 40);
}

// The command table seen from the windows: every command that opens a
// document window for a kind lays its grid out before showing, every voucher
// looks its kind up in the workstation's table and lays its grid out after
// showing, and a receipt or bank operation is left to its kind and caption.
TEST_F(CommandPresetTablesTest, EveryCommandOfAWindowFamilyFollowsItsFamily) {
  const QSet<QString> documents = {L("TFormSatis_Islem"), L("TFormIrsaliye"), L("TFormStokArtAzl"), L("TFormSiparis"),
                                   L("TFormProforma")};
  const QSet<QString> kindOnly = {L("TFormTahsilatMak1"), L("TFormBankaYatirma"), L("TFormBankaOdeme")};
  const QString grid = L("Grid_Duzenle");
  int documentCommands = 0, vouchers = 0, kindOnlyCommands = 0;
  for (const Command* c : frame.dxBarManager1->commands()) {
    SCOPED_TRACE(c->name.toStdString());
    const PresetSteps steps = stepsOf(c->name);
    if (documents.contains(c->window)) {
      ++documentCommands;
      EXPECT_FALSE(c->kind.isEmpty());
      ASSERT_FALSE(steps.isEmpty());
      EXPECT_TRUE(same(steps.last(), call(grid))) << describe(steps);
      EXPECT_FALSE(hasStep(steps, PresetStep::Kind::CallAfterShow, grid));
    } else if (c->window == QLatin1String("TFormTahsilatMak")) {
      ++vouchers;
      EXPECT_TRUE(same(steps, {locateKind(c->kind, true), callAfterShow(grid)})) << describe(steps);
    } else if (kindOnly.contains(c->window)) {
      ++kindOnlyCommands;
      EXPECT_FALSE(c->kind.isEmpty());
      EXPECT_TRUE(steps.isEmpty()) << describe(steps);
    }
  }
  EXPECT_EQ(documentCommands, 33);
  EXPECT_EQ(vouchers, 4);
  EXPECT_EQ(kindOnlyCommands, 7);
}

// Only the express kinds refresh the invoice's per-record controls, and only
// the gift notes lose "&Faturalandır".
TEST_F(CommandPresetTablesTest, ExpressAndGiftStepsStayWithTheirKinds) {
  QStringList pesin, faturalandir;
  for (auto it = documentCommandPresets().begin(); it != documentCommandPresets().end(); ++it) {
    if (hasStep(it.value(), PresetStep::Kind::Call, L("Pesin_Enabled"))) pesin << it.key();
    if (hasStep(it.value(), PresetStep::Kind::Visible, L("Faturalandr1"))) faturalandir << it.key();
  }
  pesin.sort();
  faturalandir.sort();
  EXPECT_EQ(pesin, (QStringList{L("ExpressKasa1Click"), L("Expressade1Click")}));
  EXPECT_EQ(faturalandir, (QStringList{L("AlnanHediye1Click"), L("VerilenHediye1Click")}));
}

}  // namespace
