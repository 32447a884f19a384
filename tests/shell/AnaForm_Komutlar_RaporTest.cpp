// The steps of the stock and account report commands: samples of each kind
// of report window checked step by step, the rules that the 48 transaction
// summary and report commands share, and that every entry belongs to a
// command of the table that opens a window, while every report command but
// those that preset nothing has its entry.
#include <gtest/gtest.h>

#include <QSet>
#include <iterator>
#include <QSize>

#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/CommandPresets.h"
#include "shell/FrameFixture.h"

namespace {

QString valueText(const QVariant& v) {
  if (!v.isValid()) return {};
  if (v.userType() == QMetaType::QSize) {
    const QSize s = v.toSize();
    return QStringLiteral("%1x%2").arg(s.height()).arg(s.width());
  }
  if (v.userType() == QMetaType::Bool) return v.toBool() ? QStringLiteral("on") : QStringLiteral("off");
  if (v.userType() == QMetaType::QVariantList) {
    QStringList parts;
    for (const QVariant& i : v.toList()) parts << valueText(i);
    return parts.join(QLatin1Char(','));
  }
  return v.toString();
}

// One step as a line: "kind target text value [texts]", empty parts left out.
QString describe(const PresetStep& s) {
  static const char* const kinds[] = {
      "caption",  "locateKind", "text",      "check",        "enable",   "show",    "itemIndex",
      "itemText", "items",      "append",    "today",        "size",     "widen",   "columnWidths",
      "group",    "footer",     "sql",       "param",        "paramFrom", "sharedSql", "openShared",
      "reopenShared", "bind",   "gridColumn", "dataSource", "call",     "callAfterShow", "makeChild", "makeSeparate", "stayOnTop"};
  static_assert(std::size(kinds) == int(PresetStep::Kind::StayOnTop) + 1);
  QStringList parts{QString::fromLatin1(kinds[int(s.kind)])};
  for (const QString& p : {s.target, s.text, valueText(s.value)})
    if (!p.isEmpty()) parts << p;
  if (!s.texts.isEmpty()) parts << QLatin1Char('[') + s.texts.join(QLatin1Char('|')) + QLatin1Char(']');
  return parts.join(QLatin1Char(' '));
}

QStringList describe(const PresetSteps& steps) {
  QStringList lines;
  for (const PresetStep& s : steps) lines << describe(s);
  return lines;
}

const PresetTable* tableWith(const QString& handler) {
  for (const PresetTable* t : {&stockReportPresets(), &accountReportPresets()})
    if (t->contains(handler)) return t;
  return nullptr;
}

QStringList lines(std::initializer_list<const char*> l) {
  QStringList out;
  for (const char* s : l) out << QString::fromUtf8(s);
  return out;
}

// A sample of each kind of report window, exactly, in order.
TEST(ReportPresetsTest, SamplesCarryTheirStepsInOrder) {
  struct Case {
    const char* handler;
    QStringList steps;
  } cases[] = {
      // The movement browser on the first stock card, item mode.
      {"StokHareketi1Click",
       lines({"makeChild", "sharedSql TableStok Select * From Stok LIMIT 1", "dataSource TableHareket TableStok",
              "call Hareket_Listele [Mal_Kodu|Mal_Kodu]", "widen DBEdit6 SpeedButton4", "widen DBEdit5 SpeedButton1",
              "widen DBEdit3 SpeedButton3", "show SpeedButton1 off", "show SpeedButton3 off",
              "show SpeedButton4 off", "show Label1 on", "show Label2 on", "show Label3 on", "show Edit1 on",
              "show Edit2 on", "show Edit3 on"})},
      // The browser by group: key column and parameter differ.
      {"GrupHareketi1Click",
       lines({"makeChild", "openShared TableMal_Grup", "dataSource TableHareket TableMal_Grup",
              "call Hareket_Listele [Grup|Mal_Grup]", "widen DBEdit1 SpeedButton2", "widen DBEdit5 SpeedButton1",
              "widen DBEdit3 SpeedButton3", "show SpeedButton1 off", "show SpeedButton2 off",
              "show SpeedButton3 off"})},
      // A movement report: "Fiyat_Kur" stays unchecked.
      {"DepoHareketRaporlarCariKod1Click",
       lines({"items CheckListBoxGrup off,on,on [Fiyat_Kur|Depo|Cari_Kod]", "text Label6 Depo_Hareket_Rapor_Cari"})},
      // A grouped summary: "Ay_Yil" after the grouping boxes, before the
      // document types; no caption of its own.
      {"DepoyaGreStoklemzeti1Click",
       lines({"call setStok_Izlem_Rapor_Kodu [S_O_R]", "check CheckBoxDepo on", "check CheckBoxStok on",
              "itemIndex RadioGroup2 0", "append ListBox3 Ay_Yil", "check CheckBoxSatis on",
              "check CheckBoxSIade on", "append ListBox3 Doviz"})},
      // A transaction report grouped both ways.
      {"AllemRaporuCariKodDepo1Click",
       lines({"call setStok_Izlem_Rapor_Kodu [S_I_R]", "check CheckBoxDepo on", "check CheckBoxCari_Kod on",
              "check CheckBoxStok on", "itemIndex RadioGroup2 1", "check CheckBoxAlis on", "check CheckBoxAIade on",
              "append ListBox3 Doviz"})},
      // A single-box family.
      {"VerilenHediyezetiCariKod1Click",
       lines({"call setStok_Izlem_Rapor_Kodu [S_O_R]", "check CheckBoxCari_Kod on", "check CheckBoxStok on",
              "itemIndex RadioGroup2 0", "append ListBox3 Ay_Yil", "check CheckBoxVHediye on",
              "append ListBox3 Doviz"})},
      // The pop-up daily sales report runs the three click handlers last.
      {"MenuItem1Click",
       lines({"size 388x553", "call setStok_Izlem_Rapor_Kodu [S_I_R]", "check CheckBoxStok on",
              "itemIndex RadioGroup2 1", "check CheckBox1 off", "check CheckBox2 on", "append ListBox2 Stok_Grubu",
              "append ListBox2 Stok_Kodu", "check CheckBoxSatis on", "check CheckBoxSIade on",
              "append ListBox3 Doviz", "call CheckBoxStokClick", "call CheckBoxSatisClick",
              "call CheckBoxSIadeClick"})},
      // The bar's daily report: its own size, no explicit handlers.
      {"dxBarButton38Click",
       lines({"size 456x556", "call setStok_Izlem_Rapor_Kodu [S_I_R]", "check CheckBoxStok on",
              "itemIndex RadioGroup2 1", "check CheckBox1 off", "check CheckBox2 on", "append ListBox2 Stok_Grubu",
              "append ListBox2 Stok_Kodu", "check CheckBoxSatis on", "check CheckBoxSIade on",
              "append ListBox3 Doviz"})},
      // The periodic purchase report leaves the date filter as designed.
      {"STOKRAPORLARIALIRAPORLARIDNEMLKALIRAPORU1Click",
       lines({"size 388x553", "call setStok_Izlem_Rapor_Kodu [S_I_R]", "check CheckBoxStok on",
              "itemIndex RadioGroup2 1", "check CheckBox1 off", "append ListBox2 Stok_Grubu",
              "append ListBox2 Stok_Kodu", "check CheckBoxAlis on", "check CheckBoxAIade on",
              "append ListBox3 Doviz", "call CheckBoxStokClick", "call CheckBoxAlisClick",
              "call CheckBoxAIadeClick"})},
      // The invoice list as a browser.
      {"FaturalemListesi1Click",
       lines({"call applyListTodaySetting", "makeChild", "enable BitBtn3 off", "show BitBtn3 off",
              "enable BitBtn4 off", "show BitBtn4 off", "enable BitBtn5 off", "show BitBtn5 off",
              "enable BitBtn2 off", "show BitBtn2 off", "call fitGridHeight [dxDBGrid1|135]"})},
      // The maturity report: receivables due by today, date locked, filtered
      // before it shows.
      {"VadesiGelenAlacaklarm1Click",
       lines({"itemIndex ComboBox2 1", "enable ComboBox2 off", "today DateTimePicker1", "enable DateTimePicker1 off",
              "check CheckBox1 on", "enable CheckBox1 off", "enable BitBtn7 on", "call SpeedButton1Click"})},
      // Payables leave "Mutabakat" as designed.
      {"Borlarm1Click", lines({"itemIndex ComboBox2 2", "enable ComboBox2 off", "call SpeedButton1Click"})},
      // An order total: direction, report, keys, grouping list.
      {"dxBarButton37Click",
       lines({"text Label5 Verilen Sipariş", "caption", "text Label7 Verilen_Sip_Toplami_Stok",
              "text Label8 Mal_Kodu;Cari_Kod", "items ListBox1 [Mal_Kodu|Car_Kod]"})},
      {"AlnanSipariToplam1Click",
       lines({"text Label5 Alınan Sipariş", "caption", "text Label7 Alinan_Sip_Toplami", "text Label8 Mal_Kodu",
              "items ListBox1 [Mal_Kodu]"})},
      // Both bank lists.
      {"GenelListe1Click",
       lines({"sql TableHesabim Select * From Cari Where Banka_Borc>0 or Banka_Alacak>0\nOrder By "
              "Banka_Kur,Hesap_no,Tarih NULLS FIRST",
              "openShared TableHesabim", "footer dxDBGrid1 off", "group dxDBGrid1 Hesap_No",
              "columnWidths dxDBGrid1 Banka_Kur,54,Islem_Turu,115", "show SpeedButton1 off"})},
      {"HesapNumarasnaGre1Click",
       lines({"openShared TableBankaHesap", "paramFrom TableHesabim Hesap_No TableBankaHesap.Hesap_no",
              "openShared TableHesabim"})},
      // A movement list: the caption, the kind, the statement's parameter
      // from the located kind.
      {"dxBarButton26Click",
       lines({"caption", "locateKind",
              "sql QueryMaasRapor Select * From Taksilat_Alt Where Islem_Turu=:Islem_Turu\norder by Doviz,Tarih NULLS FIRST",
              "paramFrom QueryMaasRapor Islem_Turu TableIslem_Turu.Islem_Turu", "openShared QueryMaasRapor"})},
      // The general cash view leaves the date filter free.
      {"GenelKasa1Click",
       lines({"call setKasa_Rapor_Modu [GENEL]", "today DateTimePicker1", "today DateTimePicker2",
              "enable CheckBoxTarih on", "enable DateTimePicker1 on", "enable DateTimePicker2 on"})},
      {"SipariGenelRaporu1Click",
       lines({"text Label4 Sipariş",
              "items ComboBox1 [İşlem Türü Belirleyiniz|Toptan Gelen Sipariş|Perakende Gelen Sipariş|Verilen "
              "Sipariş]",
              "itemIndex ComboBox1 0"})},
  };
  for (const Case& c : cases) {
    const QString handler = QString::fromUtf8(c.handler);
    const PresetTable* t = tableWith(handler);
    ASSERT_NE(t, nullptr) << c.handler;
    EXPECT_EQ(describe(t->value(handler)), c.steps) << c.handler;
  }
}

// The pop-up entries with handlers of their own do what their bar twins do.
TEST(ReportPresetsTest, PopupTwinsMatchTheirBarCommands) {
  const struct {
    const char* popup;
    const char* bar;
  } twins[] = {{"STOKRAPORLARIFA1Click", "FaturalemListesi1Click"}, {"MenuItem6Click", "KdvRaporlar1Click"}};
  for (const auto& t : twins) {
    const QString popup = QString::fromUtf8(t.popup), bar = QString::fromUtf8(t.bar);
    ASSERT_NE(tableWith(popup), nullptr) << t.popup;
    EXPECT_EQ(describe(tableWith(popup)->value(popup)), describe(tableWith(bar)->value(bar))) << t.popup;
  }
}

// Every summary and transaction report (the daily and periodic variants
// after their size): the key of its mode first, the "Stok Kodu" box after the
// other grouping boxes and right before the "İşlem Türü" choice, "Ay_Yil" once
// and only in the summaries, right after that choice and so before every
// document type, and "Doviz" last but for the click handlers run again.
TEST(ReportPresetsTest, FamilyCommandsShareTheirOrder) {
  const QString key = QStringLiteral("call setStok_Izlem_Rapor_Kodu [%1]");
  int summaries = 0, reports = 0;
  for (auto it = stockReportPresets().begin(); it != stockReportPresets().end(); ++it) {
    QStringList steps = describe(it.value());
    if (!steps.isEmpty() && steps.first().startsWith(QLatin1String("size "))) steps.removeFirst();
    if (steps.isEmpty() || !steps.first().startsWith(QLatin1String("call setStok_Izlem_Rapor_Kodu"))) continue;
    while (steps.last().endsWith(QLatin1String("Click"))) steps.removeLast();
    const std::string name = it.key().toStdString();
    const bool summary = steps.first() == key.arg(QStringLiteral("S_O_R"));
    EXPECT_TRUE(summary || steps.first() == key.arg(QStringLiteral("S_I_R"))) << name;
    (summary ? summaries : reports)++;
    const int stock = steps.indexOf(QStringLiteral("check CheckBoxStok on"));
    const int choice = steps.indexOf(QStringLiteral("itemIndex RadioGroup2 %1").arg(summary ? 0 : 1));
    ASSERT_GT(stock, 0) << name;
    EXPECT_EQ(choice, stock + 1) << name;
    for (int i = 1; i < stock; ++i) EXPECT_TRUE(steps[i].startsWith(QLatin1String("check CheckBox"))) << name;
    EXPECT_EQ(steps.count(QStringLiteral("append ListBox3 Ay_Yil")), summary ? 1 : 0) << name;
    if (summary) {
      EXPECT_EQ(steps.indexOf(QStringLiteral("append ListBox3 Ay_Yil")), choice + 1) << name;
    }
    EXPECT_EQ(steps.last(), QStringLiteral("append ListBox3 Doviz")) << name;
    EXPECT_EQ(steps.count(QStringLiteral("append ListBox3 Doviz")), 1) << name;
  }
  EXPECT_EQ(summaries, 24);
  EXPECT_EQ(reports, 24 + 5);
}

class ReportPresetsCommandTest : public FrameTest {};

// Every entry is a command of the table that opens a window; the two tables
// do not share a command.
TEST_F(ReportPresetsCommandTest, EveryEntryIsACommandThatOpensAWindow) {
  int entries = 0;
  for (const PresetTable* t : {&stockReportPresets(), &accountReportPresets()}) {
    for (auto it = t->begin(); it != t->end(); ++it) {
      ++entries;
      const Command* c = frame.dxBarManager1->find(it.key());
      ASSERT_NE(c, nullptr) << it.key().toStdString();
      EXPECT_NE(c->opening, Opening::Action) << it.key().toStdString();
      EXPECT_FALSE(c->window.isEmpty()) << it.key().toStdString();
      EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
    }
  }
  for (auto it = stockReportPresets().begin(); it != stockReportPresets().end(); ++it)
    EXPECT_FALSE(accountReportPresets().contains(it.key())) << it.key().toStdString();
  EXPECT_EQ(entries, stockReportPresets().size() + accountReportPresets().size());
}

// The windows the steps are written for: a step naming a control of one
// window must not land on a command that opens another.
TEST_F(ReportPresetsCommandTest, EntriesOpenTheWindowsTheirStepsAreWrittenFor) {
  const struct {
    const char* marker;  // a step that only this window's commands carry
    const char* window;
  } markers[] = {
      {"call Hareket_Listele", "TFormHareket"},
      {"items CheckListBoxGrup", "TFormHareket_Rapor"},
      {"call setStok_Izlem_Rapor_Kodu", "TFormStok_Izlem_Ozet"},
      {"call SpeedButton1Click", "TFormVadeRaporu"},
      {"sql QueryMaasRapor", "TFormMaasRapor"},
      {"text Label7 Alinan_Sip_Toplami", "TFormSiparis_Toplam"},
      {"text Label7 Verilen_Sip_Toplami", "TFormSiparis_Toplam"},
      {"openShared TableHesabim", "TFormHesabim"},
      {"call fitGridHeight", "TFormFatura_Ara"},
      {"text Label6 Fatura_Icmal", "TFormKdv_Raporlari"},
  };
  for (const PresetTable* t : {&stockReportPresets(), &accountReportPresets()}) {
    for (auto it = t->begin(); it != t->end(); ++it) {
      const QString steps = describe(it.value()).join(QLatin1Char('\n'));
      const Command* c = frame.dxBarManager1->find(it.key());
      ASSERT_NE(c, nullptr) << it.key().toStdString();
      for (const auto& m : markers)
        if (steps.contains(QString::fromUtf8(m.marker))) {
          EXPECT_EQ(c->window, QString::fromUtf8(m.window)) << it.key().toStdString();
        }
    }
  }
}

// Every report command has its steps, but for the reports whose commands
// set nothing up beyond their caption (named here one by one), which have
// none; every entry of the two tables is one of these report commands.
TEST_F(ReportPresetsCommandTest, EveryReportCommandHasItsStepsButThoseThatPresetNothing) {
  QSet<QString> reportCommands;
  for (const BarItem& i : frame.dxBarManager1->items())
    if (!i.subMenu && (i.path == QLatin1String("Raporlar") || i.path.startsWith(QLatin1String("Raporlar/"))))
      reportCommands << i.command;
  for (const char* popup : {"MenuItem5Click", "CARHESAPEXTRASI1Click", "STOKRAPORLARISTOKLSTES1Click",
                            "MenuItem4Click", "STOKRAPORLARIFA1Click", "MenuItem6Click", "MenuItem1Click",
                            "STOKRAPORLARIDNEMLKSATIRAPORU1Click", "STOKRAPORLARIALIRAPORLARIGNLKALIRAPORU1Click",
                            "STOKRAPORLARIALIRAPORLARIDNEMLKALIRAPORU1Click"})
    reportCommands << QString::fromUtf8(popup);
  // The windows opened as designed (at most with a caption of the row, a
  // flag, "once" or modal), and the command that opens nothing.
  QSet<QString> none;
  for (const char* name :
       {// account reports
        "BorAlacakRaporu1Click", "dxBarButton50Click", "CariHesapzeti1Click", "DevirliCariDkm1Click",
        "CARHESAPEXTRASI1Click", "dxBarButton16Click", "dxBarButton45Click", "dxBarButton66Click",
        "dxBarButton11Click", "dxBarButton54Click", "dxBarButton57Click", "MenuItem5Click",
        // stock reports
        "HareketGrmeyenStoklar1Click", "dxBarButton35Click", "dxBarButton39Click", "dxBarButton23Click",
        "MaliyetAnalizi1Click", "dxBarButton19Click", "dxBarButton67Click", "dxBarButton1Click", "lemListesi1Click",
        "GenelStokDurumu1Click", "MenuItem4Click", "StokHareketi2Click", "KritikveAzamiStokDurumu1Click",
        "GenelStokDurumu21Click", "StokDepoTakip1Click", "dxBarButton18Click", "dxBarButton59Click",
        "AlFiyatTakibi1Click",
        "StokBilgisi1Click", "STOKRAPORLARISTOKLSTES1Click",
        // cheque, expense, order, general, invoice and cash reports
        "GenelReeskont1Click", "dxBarButton55Click", "dxBarButton14Click", "PersonelPrimleri1Click",
        "dxBarButton34Click", "ToolButton6Click", "StokDurumGzAt1Click", "GemiKurBilgileri1Click", "dxBarButton17Click",
        "KDVndirimMasraflem1Click", "dxBarButton13Click", "dxBarButton56Click"})
    none << QString::fromUtf8(name);
  int withSteps = 0;
  for (const QString& name : reportCommands) {
    ASSERT_NE(frame.dxBarManager1->find(name), nullptr) << name.toStdString();
    if (none.contains(name)) {
      EXPECT_EQ(tableWith(name), nullptr) << name.toStdString();
      continue;
    }
    ++withSteps;
    EXPECT_NE(tableWith(name), nullptr) << name.toStdString();
  }
  // Every name of the list is a report command.
  for (const QString& name : none) EXPECT_TRUE(reportCommands.contains(name)) << name.toStdString();
  EXPECT_EQ(withSteps, stockReportPresets().size() + accountReportPresets().size());
}

}  // namespace
