/*
 * Takes the invoice on screen to paper, preview or the template designer. Fatura_Yazdir is the
 * centre: it saves pending edits, runs the checks that may end the print, writes the print extras
 * and only then fills a print form and loads the template. The F4 and Ctrl+F3 handlers merely
 * choose a template and printer for it. The designer and the extra report build their own print
 * form and skip those checks. Printers travel as an index into the system's list, with -1 for the
 * default one.
 */
#include "invoices/Satis_Islem_Yazdir.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrinterInfo>
#include <QSqlQuery>
#include <cmath>

#include "data/Bilesik_Urun.h"
#include "data/DataModule1.h"
#include "data/Fatura_Isl.h"
#include "data/Fatura_Isl_Satiri.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/SayiToYazi.h"
#include "data/Ticari_Belge.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");
// Serves as the fallback template, as the caption of the repeat question and as the one template
// name that may print without a preview, so a change here reaches all three.
const QString kFatura = QStringLiteral("Fatura");
const QString kYolBasligi = QStringLiteral("Fatura Yolu");

// The invoice on screen is saved: a pending line, then the header. False
// when one of them is still being edited (its refusal was shown).
bool kaydedildi(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  DataControl::commitFocused();
  // The line goes first, and a refusal there leaves the header untried.
  if (!belge.Satir_Kaydet_Kontrol() || !belge.Baslik_Kaydet_Kontrol()) return false;
  // Later steps look rows up by the record number, so a header without one cannot be printed.
  return h.active() && !h.isEmpty() && belge.kayitNo() > 0;
}

// The kind's own template name (Islem_Turu.Rapor_Adi), or "Fatura".
QString turunSablonu(Ticari_Belge& belge) {
  Connection& c = belge.connection();
  QString ad;
  // The column is looked for first, since selecting it from a database that lacks it would fail;
  // such a database simply gets "Fatura".
  if (c.column(QStringLiteral("Islem_Turu"), QStringLiteral("Rapor_Adi")))
    ad = c.scalar(QStringLiteral("Select Rapor_Adi From Islem_Turu Where Islem_Turu=:t"),
                  {{QStringLiteral("t"), textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"))}})
             .toString()
             .trimmed();
  // Covers a missing column, a kind without a row and a name that is null or blank alike.
  return ad.isEmpty() ? kFatura : ad;
}

// The lines of serial items whose serial count differs from their quantity:
// "<code> <name>", the count and the quantity as whole numbers.
QVariantList seriFarklari(Ticari_Belge& belge) {
  Connection& c = belge.connection();
  QVariantList rows;
  // The left join keeps lines without serials, whose count is then 0. Grouping by Kayit_No checks
  // two lines of the same item separately. The comparison uses the unrounded quantity while the
  // list shows it rounded: 2.4 pieces with 2 serials is listed as 2 and 2.
  QSqlQuery& q = c.run(
      QStringLiteral("Select Satis_Alt.Mal_Kodu, Satis_Alt.Mal_Adi, Count(Seri_No_Yeni.Islem_No), Satis_Alt.Miktar "
                     "From Satis_Alt Inner Join Stok On Stok.Mal_Kodu=Satis_Alt.Mal_Kodu "
                     "Left Join Seri_No_Yeni On Satis_Alt.Kayit_No=Seri_No_Yeni.Islem_No "
                     "Where Satis_Alt.Islem_No=:Islem_no And Stok.Seri_no=:Seri_no "
                     "Group By Satis_Alt.Kayit_No, Satis_Alt.Mal_Kodu, Satis_Alt.Mal_Adi, Satis_Alt.Miktar "
                     "Having Satis_Alt.Miktar<>Count(Seri_No_Yeni.Islem_No) Order By Satis_Alt.Kayit_No"),
      {{QStringLiteral("Islem_no"), belge.kayitNo()}, {QStringLiteral("Seri_no"), kTrue}});
  while (q.next())
    rows << QStringList{q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString(),
                        QString::number(q.value(2).toLongLong()),
                        QString::number(qint64(std::llround(q.value(3).toDouble())))};
  // The query came from the connection and is handed back only after its rows are copied.
  c.release(q);
  return rows;
}

bool yazdirilmis(Ticari_Belge& belge) {
  return belge.connection()
             .scalar(QStringLiteral("Select Count(*) From Fatura_Isl Where Islem_no=:Kayit_No"),
                     {{QStringLiteral("Kayit_No"), belge.kayitNo()}})
             .toInt() > 0;
}

// The printer of a print: by its index in the system's list, else none (the
// default one).
QString yaziciAdi(int yazici) {
  // The list is read afresh, so an index is good only while the installed printers stay the same.
  // An index outside it gives an empty name.
  const QStringList adlar = QPrinterInfo::availablePrinterNames();
  return yazici >= 0 && yazici < adlar.size() ? adlar.at(yazici) : QString();
}

// The values an invoice template reads besides the print form's own.
void faturaDegerleri(TFormFatura_Isl& print, Ticari_Belge& belge) {
  const double kalan = numberOf(belge.TableSatis_Isl_Irs, QStringLiteral("Kalan_Miktar"));
  print.setKALAN(kalan);
  print.setExtraValue(QStringLiteral("Kalan_Borc"), Kalan_Borc_Yazisi(kalan));
}

}  // namespace

int Yazici_Sirasi(const QString& name) { return Yazici_Sirasi(name, QPrinterInfo::availablePrinterNames()); }

int Yazici_Sirasi(const QString& name, const QStringList& printers) {
  // Only the wanted name is trimmed; the match is exact, including case. A name not found gives -1
  // from indexOf, the same answer as a blank one.
  if (name.trimmed().isEmpty()) return -1;
  return int(printers.indexOf(name.trimmed()));
}

// The sign is dropped, so -1234.5 and 1234.5 both give the words of 1234, while 1235.5 gives those
// of 1236.
QString Kalan_Borc_Yazisi(double kalanMiktar) {
  const double yuvarlak = std::nearbyint(std::fabs(kalanMiktar));  // halves to the even number
  // The whole number type keeps all digits: as a double, 1234567 would be turned into the text
  // 1.23457e+06.
  return Yaziya_Cevir(QString::number(qint64(yuvarlak)));
}

bool Fatura_Yazdir(Ticari_Belge& belge, const QString& sablon, int yazici, QWidget* owner) {
  if (!kaydedildi(belge)) return false;

  if (setting(QStringLiteral("Onc_Seri_No_Kont")) == kTrue && belge.profil().Stok_Entegre == kTrue) {
    const QVariantList farklar = seriFarklari(belge);
    if (!farklar.isEmpty()) {
      WindowRequest r{QStringLiteral("TFormSiparis_Teklif")};
      r.showing = Showing::Modal;
      r.owner = owner;
      r.caption = QStringLiteral("Seri Denetim");
      // Titles, widths and rows must keep the same three columns in the order seriFarklari fills
      // them.
      r.extra.insert(QStringLiteral("titles"),
                     QStringList{QStringLiteral("Ürün Bilgisi"), QStringLiteral("Girilen Seri"),
                                 QStringLiteral("Girilen Miktar")});
      r.extra.insert(QStringLiteral("widths"), QVariantList{400, 125, 125});
      r.extra.insert(QStringLiteral("rows"), farklar);
      // The window's result is not used: however it is closed, this print ends, and the user
      // starts it again once the serials agree.
      windows::exec(r);
      return false;
    }
  }

  // Asked before Fatura_Isl_Yaz below writes the print extras, so that this print's own row cannot
  // raise the question. Any answer other than Yes, such as closing the dialog, ends the print.
  if (yazdirilmis(belge) &&
      dialogs::question(QStringLiteral("Bu Fatura Daha Önce Çıkarılmış Tekrar Fatura Çıkartmak İstiyormusunuz...?"),
                        kFatura) != dialogs::Answer::Yes)
    return false;

  // The database is asked for the kind's template only when the caller named none.
  const QString ad = sablon.trimmed().isEmpty() ? turunSablonu(belge) : sablon.trimmed();

  // The balance prints empty rather than wrong.
  if (const QString uyari = Fatura_Isl_Yaz(belge, true); !uyari.isEmpty())
    dialogs::warning(uyari, QStringLiteral("Döviz Kuru"));

  if (setting(QStringLiteral("Uretim_Mod")) == kTrue) Uretilen_Urun_Topla(belge.TableSatis_Alt_Irs, kTrue);

  TFormFatura_Isl print(belge.connection());
  print.open(belge.TableSatis_Isl_Irs, TFormFatura_Isl::HeaderRow::Header);
  print.setGroupedLines(setting(QStringLiteral("Gruplama_Fatura")) == kTrue);
  faturaDegerleri(print, belge);
  // With -1 the name is empty, which leaves the default printer.
  print.setPrinterName(yaziciAdi(yazici));
  print.loadTemplate(ad, kYolBasligi);
  // Only the plain invoice goes to the printer without a preview.
  if (setting(QStringLiteral("Fatura_Text")) == QLatin1String("False") &&
      QFileInfo(Report::templatePath(QString(), ad)).completeBaseName() == kFatura)
    return print.print(owner, false);
  // A preview counts as a run whatever the user does in it; the direct print above returns its own
  // result.
  print.preview(owner);
  return true;
}

void Yazdir1Click(Ticari_Belge& belge, QWidget* owner) {
  const QString kind = textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  const Islem_Turu_Kurali* kural = islemTuruKurali(kind);
  // A kind without a rule or without a template in it passes "Fatura" itself, so the Rapor_Adi
  // lookup in Fatura_Yazdir is not reached for it.
  const QString sablon = kural && !kural->faturaSablonu.isEmpty() ? kural->faturaSablonu : kFatura;
  Fatura_Yazdir(belge, sablon, -1, owner);
}

void dxBarButton3Click(Ticari_Belge& belge, QWidget* owner) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  // An empty dataset is let through while it is being edited: that is a new header, which
  // Fatura_Yazdir saves before printing.
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  // The query belongs to the shared data module and may still hold another kind's rows, so it is
  // closed and given its parameter before it opens.
  Dataset& q = DataModule1->ADOQueryEvrak_Dokum;
  q.close();
  q.setParam(QStringLiteral("Islem_Turu"), textOf(h, QStringLiteral("Islem_Turu")));
  q.open();
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  // The picker works on the query itself, so after it is accepted the chosen template is read from
  // the query's current row.
  r.dataSource = &q;
  r.dataField = QStringLiteral("Evrak_Adi");
  r.caption = QStringLiteral("Evrak Döküm");
  r.askedBy = r.caption;
  r.extra.insert(QStringLiteral("columnTitle"), QStringLiteral("Evrak Adı"));
  if (windows::exec(r) != QDialog::Accepted || q.isEmpty()) return;
  const QString yazici = fieldIfAny(q, QStringLiteral("Printer_Blg")) ? textOf(q, QStringLiteral("Printer_Blg")) : QString();
  // A blank Dosya_Adi falls back to the kind's template inside Fatura_Yazdir, and a blank or
  // unknown printer name becomes -1.
  Fatura_Yazdir(belge, textOf(q, QStringLiteral("Dosya_Adi")), Yazici_Sirasi(yazici), owner);
}

void FaturaDzenle1Click(Ticari_Belge& belge, QWidget* owner) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  TFormFatura_Isl print(belge.connection());
  // Nothing is saved or checked first. Without a header on screen the number is 0, so the template
  // can be designed with no invoice open.
  print.open(h.active() && !h.isEmpty() ? int(belge.kayitNo()) : 0, TFormFatura_Isl::HeaderRow::Header);
  print.loadTemplate(turunSablonu(belge), kYolBasligi);
  print.design(owner);
}

void Ek_RaporClick(Ticari_Belge& belge, QWidget* owner) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  TFormFatura_Isl print(belge.connection());
  print.open(h.active() && !h.isEmpty() ? int(belge.kayitNo()) : 0, TFormFatura_Isl::HeaderRow::Header);
  faturaDegerleri(print, belge);
  const QString ad = QStringLiteral("Ek_Rapor");
  const QString yol = Report::templatePath(setting(QStringLiteral("Fatura_Yol")), ad);
  // The file is loaded only if it exists; one that exists but fails to load also gives way to the
  // built-in template.
  if (!QFileInfo(yol).isFile() || !print.Rapor_Yukle(yol))
    print.loadBuiltInTemplate(yol, QFileInfo(yol).fileName());
  print.preview(owner);
}

void dxBarButton2Click(Ticari_Belge& belge, QWidget* owner) {
  Dataset& s = belge.TableSatis_Alt_Irs;
  DataControl::commitFocused();
  // Only the line is saved here; a header edit stays pending, and its customer is read as it
  // stands.
  if (!belge.Satir_Kaydet_Kontrol()) return;
  WindowRequest r{QStringLiteral("TFormOnc_Fatura")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.extra.insert(QStringLiteral("Musteri_no"), textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Musteri_No")));
  r.extra.insert(QStringLiteral("Mal_Kodu"),
                 s.active() && !s.isEmpty() ? textOf(s, QStringLiteral("Mal_Kodu")) : QString());
  windows::exec(r);
}

void Yazdir_Komutlari(Ticari_Belge& belge, QWidget* window, CommandKeys& keys, QMenu* kayit, QMenu* diger) {
  // The commands keep this pointer and the window's, so both must outlive them.
  Ticari_Belge* b = &belge;
  QAction* duzenle =
      keys.add("FaturaDzenle1", "Fatura Düzenle", "Ctrl+Alt+M", [b, window] { FaturaDzenle1Click(*b, window); });
  QAction* diger3 = keys.add("dxBarButton3", "Diğer Evrak Dökümleri", "Ctrl+F3",
                             [b, window] { dxBarButton3Click(*b, window); });
  QAction* ekRapor = keys.add("Ek_Rapor", "Ek Raporlar", nullptr, [b, window] { Ek_RaporClick(*b, window); });
  QAction* onceki = keys.add("dxBarButton2", "Ürüne Ait Önceki Faturalar", "Ctrl+Alt+O",
                             [b, window] { dxBarButton2Click(*b, window); });
  // Either menu may be null; its commands are still registered with `keys`.
  if (kayit) kayit->addAction(duzenle);
  if (diger) {
    diger->addSeparator();
    diger->addActions({diger3, ekRapor, onceki});
  }
}
