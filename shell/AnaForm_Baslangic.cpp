// The main window's start-up and shut-down, and the error mode.
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Hesap_Plani.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/Passwords.h"
#include "platform/ControlTexts.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"
#include "shell/Acilis.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/FirmaSec.h"
#include "shell/Sifre.h"
#include "shell/Kull_Sifre.h"
#include "data/CurrentUser.h"
#include "data/Kullanici.h"

namespace {

// Goes between the company's title and the personnel code in the window caption that FormShow
// sets, and ends the application's display name.
const QString kBaslik = QStringLiteral(" BALMO FATURA Entegre Sistemi");

// Closing first makes the dataset run its query again, so rows changed since it was opened are
// read afresh. The steps below use this where they need current values, and openIfClosed where the
// rows already loaded will do.
void reopen(Dataset& ds) {
  ds.close();
  ds.open();
}

// Leaves an open dataset on its row and with its loaded values; nothing is refreshed.
void openIfClosed(Dataset& ds) {
  if (!ds.active()) ds.open();
}

// The cast is made on the pointer, so an exception of another type gives null instead of throwing.
// Such an exception's what() text is then read as UTF-8.
QString messageOf(const std::exception& e) {
  if (auto* d = dynamic_cast<const DatabaseError*>(&e)) return d->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up

bool TFormAnaForm::startupStep(const QString& name, bool critical, const std::function<void()>& body) {
  // Turns what the body throws into a return value, so one failing step need not stop the chain. A
  // body that leaves early with a plain return counts as run through. Callers of critical steps
  // must test the result and return startupFails(); for the other steps FormCreate ignores it.
  try {
    body();
    return true;
  } catch (const Abort&) {
    // An Abort ends the step without any message, yet it still counts as not run through, so in a
    // critical step it ends start-up as an error would.
    return false;
  } catch (const dialogs::Unanswered&) {
    // Passed on to the caller instead of being reported as a failed step. The clause stands before
    // the one for std::exception so that the general handler cannot take it first.
    throw;
  } catch (const std::exception& e) {
    QString text = QStringLiteral("Başlangıç adımı yapılamadı: ") + name + QLatin1Char('\n') + messageOf(e);
    text += critical ? QStringLiteral("\nProgram bu adım olmadan açılamaz ve kapanacak.")
                     : QStringLiteral("\nBaşlangıç sonraki adımlarla sürüyor.");
    // Hata_Modu decides how the user sees this: a message box while it is "NO", a log row and the
    // timed notice once FormCreate has set "HAYIR".
    ApplicationEvents1Exception(text);
    return false;
  }
}

void TFormAnaForm::learnSeparators(const QLocale& locale) {
  // A copy holds the locale's separators for the trial formatting; the shared settings change only
  // where a separator is then found in the result. If the text comes out as "1.111.111,9", the
  // character before the 9 gives "," as the decimal separator, and the first character that is not
  // a 1 gives "." as the thousands separator.
  displayformat::Settings s = displayformat::settings();
  s.decimalSeparator = locale.decimalPoint();
  const bool grouped = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
  s.thousandSeparator = locale.groupSeparator();
  const QString text =
      displayformat::formatNumber(grouped ? QStringLiteral("#.0,0") : QStringLiteral("#.0"), 1111111.9, s);
  const int nine = text.indexOf(QLatin1Char('9'));
  // Needs a character in front of the 9: with no 9 in the text, or a 9 at its very start, the
  // decimal separator in the settings stays as it was.
  if (nine > 0) displayformat::settings().decimalSeparator = text.at(nine - 1);
  for (const QChar c : text) {
    if (c != QLatin1Char('1')) {
      displayformat::settings().thousandSeparator = c;
      break;
    }
  }
}

// Lengths 3, 2, 3, 0 give "###.##.###". A later segment of length 0 or less adds neither a dot nor
// a "#", so 3, 0, 3, 0 gives "###.###". A negative first length counts as 0.
QString TFormAnaForm::accountCodeMask(int ilk, int orta, int son, int enSon) {
  QString mask(qMax(0, ilk), QLatin1Char('#'));
  for (const int n : {orta, son, enSon})
    if (n >= 1) mask += QLatin1Char('.') + QString(n, QLatin1Char('#'));
  return mask;
}

void TFormAnaForm::closeCompanyDatasets() {
  // Datasets are chosen by the connection they stand on, so those of the three modules that use
  // another connection stay open. Firma_Baglan calls this before it closes and redirects the two
  // company connections, and the upgrade step before it changes the databases.
  const auto onCompany = [](Dataset* ds) {
    return ds->connection() == &DataModule1->ADOZNT || ds->connection() == &DataModule1->ADOZNTRapor;
  };
  for (const auto& module : {DataModule1->datasets(), DataModule2->datasets(), DataModule4->datasets()})
    for (Dataset* ds : module)
      if (ds->active() && onCompany(ds)) ds->close();
}

bool TFormAnaForm::Firma_Baglan() {
  TDataModule1& dm = *DataModule1;
  try {
    // The company is the row the list stands on, which is why an already open list is not reopened
    // here: that would lose the row chosen in the chooser.
    Dataset& list = dm.ADOQuerySirket_Listesi;
    openIfClosed(list);
    if (list.isEmpty()) throw DatabaseError(QStringLiteral("Şirket listesi boş."));
    Firma_Alias_Adi = QStringLiteral("Satis");
    Firma_Unvani = list.field(QStringLiteral("Unvani")).asString();
    // Both connection texts are read and the first is checked before anything is closed, so an
    // empty list or an empty Data_Yol leaves the present connections and datasets as they are.
    // Firma_Unvani has already taken the row's title by then.
    const QString dataYol = list.field(QStringLiteral("Data_Yol")).asString().trimmed();
    const QString raporYolu = list.field(QStringLiteral("Rapor_Yolu")).asString().trimmed();
    if (dataYol.isEmpty()) throw DatabaseError(QStringLiteral("Şirketin bağlantı bilgisi (Data_Yol) boş."));
    closeCompanyDatasets();
    dm.ADOZNT.close();
    dm.ADOZNTRapor.close();
    dm.ADOZNT.setConnectionString(dataYol);
    // With an empty Rapor_Yolu the report connection is closed above and neither redirected nor
    // opened.
    if (!raporYolu.isEmpty()) dm.ADOZNTRapor.setConnectionString(raporYolu);
    dm.ADOZNT.open();
    if (!raporYolu.isEmpty()) dm.ADOZNTRapor.open();
    return true;
  } catch (const DatabaseError& e) {
    dialogs::warning(QStringLiteral("Bağlantı Sağlanmaya Çalışırken Bir Hata İle Karşılaşıldı") + QLatin1Char('\n') +
                         e.message(),
                     QStringLiteral("Bağlantı Problemi"));
    // The false result sends FormCreate's loop back to the chooser. Only a DatabaseError is
    // handled this way; other exceptions leave the method.
    return false;
  }
}

bool TFormAnaForm::FormCreate() {
  if (FormAcilis) FormAcilis->close();
  Aktif_Yuzde_Indirim = -1.0;
  // Until this is set to "HAYIR" after the upgrade, errors come up in a message box and no log row
  // is tried, since there may be no connected company yet.
  Hata_Modu = QStringLiteral("NO");
  Giris_Onaylandi = false;
  // The grid's and the date editor's own texts, from the table of interface
  // texts.
  controlTexts() = {kTextHiddenFields, kTextGroupingHint, kTextToday, kTextClear};
  // Comes before the steps that format or apply display formats, because they work with the
  // separators learned here.
  learnSeparators(QLocale());
  TDataModule1& dm1 = *DataModule1;
  TDataModule2& dm2 = *DataModule2;

  startupFailed_ = false;
  // The company list, on the database of the workstation's first company.
  if (!startupStep(QStringLiteral("Şirket listesi (Donem_Firma_Listesi)"), true, [&] {
        dm1.Sirket_Listesi_Baglanti.ensureOpen();
        // The list is closed while its table is brought up to date and opened afterwards, so it
        // reads the updated table.
        dm1.ADOQuerySirket_Listesi.close();
        schema::Upgrade(dm1.Sirket_Listesi_Baglanti, dm1.ADOZNTRapor).Donem_Firma_Listesi_Guncelle(false);
        dm1.ADOQuerySirket_Listesi.open();
      }))
    return startupFails();

  // Without a company there is nothing to connect to. A company that cannot
  // be reached (its server down, its file gone) brings the chooser back, so
  // the user may take another one or cancel.
  do {
    TFormFirmaSec chooser(this);
    Giris_Onaylandi = dialogs::exec(chooser) == QDialog::Accepted;
    // A cancelled chooser returns false with startupFailed_ still false; that is how the caller
    // tells a user who gave up from a step that failed.
    if (!Giris_Onaylandi) return false;
  } while (!Firma_Baglan());
  // The chain resumes at the first step the databases do not record as done
  // (a chain stopped by a failure, a kill or a power cut); the chooser's
  // "Bilgileri Güncelle" asks for the whole chain.
  const bool wholeChainAsked = Veritabani_Guncellenecek == QLatin1String("EVET");
  // The step count stands for "nothing pending", as valid steps lie below it. With 40 steps, say,
  // and 37 returned as the first pending one, the upgrade runs from 37; when the chooser asked for
  // the whole chain it runs from 0.
  int firstStep = schema::Upgrade::stepCount();
  if (!startupStep(QStringLiteral("Veritabanı sürüm denetimi (Sema_Surumu)"), true, [&] {
        firstStep = wholeChainAsked ? 0 : schema::Upgrade::firstPendingStep(dm1.ADOZNT, dm1.ADOZNTRapor);
        // Pending steps request the upgrade even if the user did not. The request is only noted
        // here and carried out after the password has been accepted.
        if (firstStep < schema::Upgrade::stepCount()) Veritabani_Guncellenecek = QStringLiteral("EVET");
      }))
    return startupFails();

  {
    TFormSifre sifre(this);
    Giris_Onaylandi = dialogs::exec(sifre) == QDialog::Accepted;
  }
  if (!Giris_Onaylandi) return false;

  // Only a company whose password was accepted is changed. The splash
  // window shows each step as it starts.
  if (Veritabani_Guncellenecek == QLatin1String("EVET")) {
    if (!startupStep(QStringLiteral("Veritabanı güncellemesi"), true, [&] {
          // Open company datasets would still hold rows and fields of the tables as they were
          // before the upgrade, so they are closed first and the later steps open them again.
          closeCompanyDatasets();
          // Declared before the upgrade object, whose onStep callback refers to it, so it outlives
          // that callback. Being local, the window also goes away when a step throws.
          TFormAcilis progress;
          progress.show();
          schema::Upgrade upgrade(dm1.ADOZNT, dm1.ADOZNTRapor);
          upgrade.onStep = [&progress](const QString& caption, int index, int count) {
            progress.showProgress(QStringLiteral("Veritabanı güncelleniyor: ") + caption, index, count);
          };
          upgrade.runFrom(firstStep);
          // Reached only when the chain ran to its end; after a failure the request stays "EVET".
          Veritabani_Guncellenecek.clear();
        }))
      return startupFails();
  }
  // From here on errors are logged and shown as a timed notice instead of a box, so the optional
  // steps below can fail without making the user close a dialog for each.
  Hata_Modu = QStringLiteral("HAYIR");
  // Mail passwords an older version kept in the shared database move to
  // this workstation.
  startupStep(QStringLiteral("Mail şifreleri (Ana_Sistem2, MailOzellik)"), false,
              [&] { passwords::moveMailPasswordsToWorkstation(dm1.ADOZNT); });

  Dataset& sistem = dm2.TableSistem;
  startupStep(QStringLiteral("Başlangıç sayacı (Sistem.Stok_Say)"), false, [&] {
    // The counter is raised from a freshly read row. The step must come before the stock check,
    // which compares Stok_Say with Stok_Say_Nok: with a stored 14 and an interval of 15, this
    // start makes it 15 and the check is due.
    reopen(sistem);
    {
      EditScope row(sistem);
      sistem.field(QStringLiteral("Stok_Say")).setValue(sistem.field(QStringLiteral("Stok_Say")).asInteger() + 1);
      row.post();
    }
    openIfClosed(dm1.ADOQuerySistemMuh);
    reopen(sistem);
  });
  startupStep(QStringLiteral("Stok toplamlarının denetimi (Sistem.Stok_Say)"), false, [&] { checkStockTotals(); });
  startupStep(QStringLiteral("Ayarlar (Sistem)"), false, [&] {
    openIfClosed(sistem);
    const int background = int(qRound64(numberOf(sistem, QStringLiteral("BackGround"))));
    // A stored value below 1 falls back to the colour the constructor gave the frame.
    setFrameColour(background >= 1 ? background : 8421440);
    // The wording has to change before storeMenuLines runs, or the stored menu lines would carry
    // the old captions.
    if (textOf(sistem, QStringLiteral("Morva_Mod")) == QLatin1String("True")) useCustomerWording();
    reopen(dm1.ADOQueryHizli_Satis);
    Yerel_Para_Kodu = textOf(sistem, QStringLiteral("SKGLEEW"));
    if (Yerel_Para_Kodu.isEmpty()) Yerel_Para_Kodu = QStringLiteral("TL");
  });
  // The menu lines of this workstation, as the menus now stand (captions
  // included), for the users' rights.
  startupStep(QStringLiteral("Menü satırları (Menu_Haklari)"), false, [&] { storeMenuLines(); });
  // The users' sign-in, when the settings ask for it.
  bool signedIn = false;
  if (!startupStep(QStringLiteral("Kullanıcı girişi (Kullanici)"), true, [&] { signedIn = signInUser(); }))
    return startupFails();
  if (!signedIn) {
    Giris_Onaylandi = false;
    return false;
  }
  startupStep(QStringLiteral("Muhasebe kod maskesi (SistemMuh)"), false, [&] {
    Dataset& muh = dm1.ADOQuerySistemMuh;
    openIfClosed(muh);
    // Without a settings row the mask in use stays, and the step still counts as done.
    if (muh.isEmpty()) return;
    // An empty length of the last segment is stored as "0", which accountCodeMask takes as "no
    // such segment".
    if (muh.field(QStringLiteral("En_Skont")).asString().isEmpty()) {
      EditScope row(muh);
      muh.field(QStringLiteral("En_Skont")).setValue(QStringLiteral("0"));
      row.post();
    }
    const auto len = [&](const char* name) { return int(muh.field(QString::fromLatin1(name)).asInteger()); };
    setAccountCodeMask(accountCodeMask(len("ilk_Kod"), len("Orta_Kod"), len("Son_Kod"), len("En_Skont")));
  });
  startupStep(QStringLiteral("Ayarların kopyası"), false, [&] {
    openIfClosed(sistem);
    Ayar_Alter_Column = textOf(sistem, QStringLiteral("Alter_Column"));
    Ayar_Cari_Degistir = textOf(sistem, QStringLiteral("Cari_Degistir"));
    Ayar_Depo_Kontrolu = textOf(sistem, QStringLiteral("Depo_Kontrolu"));
    Ayar_Urunlere_Taksit = textOf(sistem, QStringLiteral("Urunlere_Taksit"));
    Ayar_Pesinat_Dahil = textOf(sistem, QStringLiteral("Pesinat__Dahil"));
    openIfClosed(dm1.ADOQueryAna_Sistem2);
    if (!dm1.ADOQueryAna_Sistem2.isEmpty()) {
      Ayar_Yuvarla = short(dm1.ADOQueryAna_Sistem2.field(QStringLiteral("Yuvarla")).asInteger());
      Ayar_Fiyat_Yuvarla = short(dm1.ADOQueryAna_Sistem2.field(QStringLiteral("Fiyat_Yuvarla")).asInteger());
    }
    // The settings row supplies the default cash and depot codes only where none is set yet; a
    // code already present wins.
    if (Varsayilan_Kasa_Kodu.isEmpty()) Varsayilan_Kasa_Kodu = textOf(sistem, QStringLiteral("Kasa_Kodu"));
    if (Varsayilan_Depo_Kodu.isEmpty()) Varsayilan_Depo_Kodu = textOf(sistem, QStringLiteral("Depo"));
  });
  startupStep(QStringLiteral("Saat (Sistem.Duzey)"), false, [&] {
    openIfClosed(sistem);
    setClockRunning(textOf(sistem, QStringLiteral("Duzey")) == QLatin1String("True"));
  });
  startupStep(QStringLiteral("Görüntü biçimleri"), false, [&] { Bicimleri_Ayarla(); });
  startupStep(QStringLiteral("Başlık tabloları (Fromlar, Stok_Kont_Adi)"), false, [&] {
    // Workstation tables: a store an earlier version made gets them here,
    // Fromlar with the keys of the windows that apply caption rows.
    ensureCaptionTables();
    openIfClosed(dm2.TableForm);
    openIfClosed(dm2.TableStok_Kont_Adi);
  });
  startupStep(QStringLiteral("İşlem türleri (Islem_Turu)"), false, [&] {
    // The voucher kinds of the workstation: a store an earlier version made
    // gets the table and its rows here.
    Connection& store = workstation::localStore();
    // The table's existence is tested first so that the count is not run on a missing table. A
    // missing and an empty table both lead to the same call.
    if (!store.hasTable(QStringLiteral("Islem_Turu")) ||
        store.scalar(QStringLiteral("SELECT COUNT(*) FROM Islem_Turu")).toInt() == 0)
      schema::ensureWorkstationTables();
  });
  startupStep(QStringLiteral("Program girişi kaydı"), false, [&] {
    openIfClosed(sistem);
    Log_Yaz(QStringLiteral("Sistem"), QStringLiteral("Sistem"), QStringLiteral("Programa Giriş"));
  });
  startupStep(QStringLiteral("Renkler (Sistem.Renk_Kodu, Sistem.Iptal_Fatura)"), false, [&] {
    // Both colours get their default before either setting is read. A missing or null field keeps
    // 255; a text that is no whole number throws and ends the step, so a bad Renk_Kodu also leaves
    // Iptal_Fatura at its default.
    Ayar_Renk_Kodu = 255;
    Ayar_Iptal_Fatura_Renk = 255;
    const auto colour = [&](const char* name, int& into) {
      Field* f = fieldIfAny(sistem, QString::fromLatin1(name));
      if (!f || f->isNull()) return;
      bool ok = false;
      const int v = f->asString().trimmed().toInt(&ok);
      if (!ok) throw DatabaseError(QStringLiteral("'%1' geçerli bir renk değeri değil (Sistem.%2).")
                                       .arg(f->asString(), QString::fromLatin1(name)));
      into = v;
    };
    colour("Renk_Kodu", Ayar_Renk_Kodu);
    colour("Iptal_Fatura", Ayar_Iptal_Fatura_Renk);
  });
  startupStep(QStringLiteral("Günün kurları (GecmisPara)"), false, [&] {
    Dataset& para = dm2.TablePara;
    openIfClosed(para);
    const QDate today = QDate::currentDate();
    const QString todayText = displayformat::formatDateTime(displayformat::settings().shortDateFormat,
                                                            QDateTime(today, QTime(0, 0)));
    // A separate dataset for the look-up, so the loop's position in TablePara is not disturbed.
    Dataset gecmis(&dm1.ADOZNT);
    for (para.first(); !para.eof(); para.next()) {
      const QString kisaltma = para.field(QStringLiteral("Kisaltma")).asString();
      // Looks for a row with today's date and this currency. With wantCount set, true means that
      // one exists, so a second start on the same day adds nothing for it.
      if (Sorgu_Ac(dm1.ADOZNT, QStringLiteral("GecmisPara"), gecmis,
                   {{QStringLiteral("Tarih"), todayText}, {QStringLiteral("Kisaltma"), kisaltma}}, true))
        continue;
      // Where a handler hangs on the currency table's save, posting the row unchanged is enough
      // and the handler adds the rate row; inserting here as well would give the day two rows. The
      // direct insert below serves when no handler is set.
      if (para.afterPost) {
        // Saving the currency appends today's rate row.
        EditScope row(para);
        row.post();
        continue;
      }
      // Each currency is committed on its own: when a later one fails the step ends, but the rows
      // already added stay, and the next start that day fills in the rest.
      Transaction t(dm1.ADOZNT);
      const QDateTime now = QDateTime::currentDateTime();
      dm1.ADOZNT.exec(QStringLiteral("INSERT INTO GecmisPara (Kisaltma, Parabirimi, Ulke, Kur, Tarih, Saat) "
                                     "VALUES (:Kisaltma, :Parabirimi, :Ulke, :Kur, :Tarih, :Saat)"),
                      {{QStringLiteral("Kisaltma"), kisaltma},
                       {QStringLiteral("Parabirimi"), textOf(para, QStringLiteral("Parabirimi"))},
                       {QStringLiteral("Ulke"), textOf(para, QStringLiteral("Ulke"))},
                       {QStringLiteral("Kur"), para.field(QStringLiteral("Kur")).asFloat()},
                       {QStringLiteral("Tarih"), QDateTime(today, QTime(0, 0))},
                       {QStringLiteral("Saat"), QDateTime(QDate(1899, 12, 30), QTime(now.time().hour(),
                                                                                      now.time().minute(),
                                                                                      now.time().second()))}});
      t.commit();
    }
  });
  startupStep(QStringLiteral("Belge sayaçları (Baslangic)"), false, [&] { openIfClosed(dm1.TableBaslangic); });
  // The calculator, when the settings ask for it from the start: as the
  // "Hesap Makinesi" command opens it, without a value.
  startupStep(QStringLiteral("Hesap makinesi (Sistem.Hsp_Mkn_Gzl)"), false, [&] {
    if (setting(QStringLiteral("Hsp_Mkn_Gzl")) == QLatin1String("True")) openCommandWindow(QStringLiteral("dxBarButton28Click"));
  });
  // Musteri_Yuzde "0" loads all customers and account codes at start-up. Any other value loads one
  // row of each, which opens the datasets without reading whole tables. The walk-in account step
  // below needs the same flag to know how it may search.
  const bool butun = textOf(sistem, QStringLiteral("Musteri_Yuzde")) == QLatin1String("0");
  startupStep(QStringLiteral("Müşteriler ve cari kodlar"), false, [&] {
    dm2.TableCariKod.close();
    dm2.TableMusteri.close();
    dm2.TableCariKod.setSql(butun ? QStringLiteral("SElect * From Cari_Kod")
                                  : QStringLiteral("SElect * From Cari_Kod LIMIT 1"));
    dm2.TableMusteri.setSql(butun ? QStringLiteral("SElect * From Musteri")
                                  : QStringLiteral("SElect * From Musteri LIMIT 1"));
    dm2.TableCariKod.open();
    dm2.TableMusteri.open();
    reopen(dm1.ADOQueryHizli_Satis);
  });
  startupStep(QStringLiteral("Peşin satış hesabı (Sistem.Express_Cari_Kod)"), false, [&] {
    const QString kod = textOf(sistem, QStringLiteral("Express_Cari_Kod")).trimmed();
    // Without a configured code no walk-in account is looked for or made.
    if (kod.isEmpty()) return;
    Dataset& cari = dm2.TableCariKod;
    // With all rows loaded the code is located in the open dataset. With one row loaded that would
    // miss nearly every existing account and append it a second time, so Cari_Kod_Bul looks it up
    // instead.
    const bool found = butun ? (openIfClosed(cari), cari.locate(QStringLiteral("Cari_Kod"), kod))
                             : dm2.Cari_Kod_Bul(kod, true, QStringLiteral("Cari_Kod"));
    if (found) return;
    // A new account takes the code as its name too: for "P001", Cari_Kod, Personel_Kod, Ad and
    // Soyad all become "P001", as far as those columns exist. Cins "Express" marks its kind.
    EditScope row(cari, EditScope::Append);
    for (const char* name : {"Cari_Kod", "Personel_Kod", "Ad", "Soyad"})
      setIfPresent(cari, L(name), kod);
    cari.field(QStringLiteral("Cins")).setValue(QStringLiteral("Express"));
    row.post();
  });
  Baslik_Yaz();
  Hata_Modu = QStringLiteral("HAYIR");
  startupStep(QStringLiteral("Kasa türleri"), false, [&] { reopen(dm1.ADOQueryKasa_Turleri); });
  return Giris_Onaylandi;
}

bool TFormAnaForm::signInUser() {
  // Signing out first clears a user left from an earlier sign-in, and applying the rights with
  // nobody signed in shows all menus again. When the sign-in is switched off or no users exist,
  // that state stays and counts as success.
  currentuser::signOut();
  applyMenuRights();
  Connection& company = DataModule1->ADOZNT;
  if (setting(QStringLiteral("Sifre_Etkin")) != QLatin1String("True") || !users::anyUser(company)) return true;
  // Three tries, as for the company password; a wrong one says nothing.
  for (int tries = 0; tries < 3; ++tries) {
    // A new dialog for each try, so it starts without the previous entries. Cancelling ends the
    // sign-in at once and does not use up the remaining tries.
    TFormKull_Sifre dialog(this);
    if (dialogs::exec(dialog) != QDialog::Accepted) return false;
    if (const auto user = users::findUser(company, dialog.Edit1->text(), dialog.Edit2->text())) {
      users::makeCurrent(*user);
      applyMenuRights();
      return true;
    }
  }
  return false;
}

bool TFormAnaForm::startupFails() {
  startupFailed_ = true;
  // The flag may already be true from the accepted password when a later step fails. FormShow goes
  // by it, so it must be cleared for the frame to close.
  Giris_Onaylandi = false;
  return false;
}

void TFormAnaForm::Baslik_Yaz() {
  // Replaces the start-up caption "m", and with that FormCloseQuery begins to ask before the
  // program ends.
  setWindowTitle(Firma_Unvani + QStringLiteral(" Balmo Ticari Entegre Sistemi ") +
                 QStringLiteral(" Firması İçin Aktif Personel: ") + Aktif_Personel_Kodu);
}

bool TFormAnaForm::FormShow() {
  if (!Giris_Onaylandi) {
    // Goes through closeEvent like any other close. The caption is still "m" when start-up was
    // refused, so FormCloseQuery lets the frame go without the exit question.
    close();
    return false;
  }
  setWindowTitle(Firma_Unvani + kBaslik + QLatin1Char(' ') + QStringLiteral(" Firması İçin Aktif Personel: ") +
                 Aktif_Personel_Kodu);
  QApplication::setApplicationDisplayName(Firma_Unvani + kBaslik);
  return true;
}

void TFormAnaForm::Bicim_Oku() {
  Dataset& sistem = DataModule2->TableSistem;
  // An inactive settings table is treated like an empty setting, and both end in the default
  // "#.0,0", so neither format is left empty for Stok_Bicim_Uygula.
  Miktar_Formati = sistem.active() ? textOf(sistem, QStringLiteral("Miktar_Duyar")) : QString();
  Fiyat_Formati = sistem.active() ? textOf(sistem, QStringLiteral("Fiyat_Duyar")) : QString();
  if (Miktar_Formati.isEmpty()) Miktar_Formati = QStringLiteral("#.0,0");
  if (Fiyat_Formati.isEmpty()) Fiyat_Formati = QStringLiteral("#.0,0");
}

void TFormAnaForm::Stok_Bicim_Uygula() {
  // Names the dataset has no field for are passed over. The format is set on the Field object, so
  // a changed setting shows after this has run again.
  const auto apply = [](Dataset& ds, std::initializer_list<const char*> names, const QString& format) {
    for (const char* n : names)
      if (Field* f = ds.findField(QString::fromLatin1(n))) f->displayFormat = format;
  };
  apply(DataModule2->TableStok,
        {"Azami", "Kritik", "Cikan_Mal", "Iade_Mal", "Fire_Mal", "Kullanilan_Mal", "Kalan_Mal", "Gelen_Mal",
         "Gelen_Iade", "Cikan_Iade", "Alinan_Hediye", "Verilen_Hediye", "Alinan_Iade_Kon", "Alinan_Konsinye",
         "Verilen_Iade_Kon", "Verilen_Kons"},
        Miktar_Formati);
  apply(DataModule2->TableSistem, {"Kritik_Default", "Azami_Default"}, Miktar_Formati);
  apply(DataModule2->TableStok,
        {"Satis_Fiyat1", "Satis_Fiyat2", "Satis_Fiyat3", "Satis_Fiyat4", "Alis_Fiyat1", "Alis_Fiyat2"},
        Fiyat_Formati);
}

void TFormAnaForm::Bicimleri_Ayarla() {
  // The formats must be read first, because Stok_Bicim_Uygula hands out whatever Miktar_Formati
  // and Fiyat_Formati hold at that moment.
  Bicim_Oku();
  Stok_Bicim_Uygula();
}

// ---------------------------------------------------------------------------
// Shut-down

bool TFormAnaForm::FormCloseQuery() {
  // An open transfer voucher whose debits and credits do not balance keeps
  // the program open.
  if (QWidget* virman = windows::findOpen(QStringLiteral("TFormVirman"))) {
    const auto* balance = virman->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // Balance is judged by the voucher window's own display, which must read exactly "(=) 0". If
    // that edit field is not found, the voucher counts as unbalanced and the program stays open.
    // Changing the text in that window means changing it here too.
    if (!balance || balance->text() != QLatin1String("(=) 0")) {
      dialogs::warning(QStringLiteral("BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR"), QStringLiteral("Virman İşlemi"));
      return false;
    }
  }
  // The caption doubles as the sign that start-up is still under way. The voucher test above comes
  // first and applies in either state.
  if (windowTitle() == QLatin1String("m")) return true;
  return dialogs::question(QStringLiteral("Programdan Çıkmak İstiyormusunuz...?"), QStringLiteral("Program Çıkışı")) ==
         dialogs::Answer::Yes;
}

void TFormAnaForm::FormClose() {
  // Without the data module there is nothing to write the exit row with, so closing goes on
  // silently.
  if (!DataModule1) return;
  try {
    Log_Yaz(QStringLiteral("Sistem"), QStringLiteral("Sistem"), QStringLiteral("Programdan Çıkış"));
  } catch (const DatabaseError& e) {
    // The program ends either way; the reason goes to the console.
    qWarning("Programdan Çıkış kaydı yazılamadı: %s", qPrintable(e.message()));
  }
}

void TFormAnaForm::closeEvent(QCloseEvent* event) {
  bool leave = true;
  // If guard reports that the query did not run through, the answer is taken as no and the window
  // stays open. FormClose follows an accepted close, so a refused one leaves no exit row in the
  // log.
  if (!guard([&] { leave = FormCloseQuery(); })) leave = false;
  if (!leave) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

// ---------------------------------------------------------------------------
// Error mode

void TFormAnaForm::ApplicationEvents1Exception(const QString& message) {
  if (Hata_Modu != QLatin1String("NO")) {
    // The window the error came from: a modal one, else the active child of
    // the frame, else the active top-level window.
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = activeChild();
    if (!w) w = QApplication::activeWindow();
    const QString window = w ? w->objectName() : QString();
    try {
      // The log row gets at most the first 255 characters of the message; the box or the notice
      // below still shows all of it. A failure to write the row is caught here, so it neither
      // hides the original error nor starts the error handling over again.
      Log_Yaz(QStringLiteral("Genel Hata"), window, message.left(255));
    } catch (const std::exception& e) {
      qWarning("Hata kaydı yazılamadı: %s", e.what());
    }
  }
  if (Hata_Modu == QLatin1String("EVET") || Hata_Modu == QLatin1String("NO")) {
    dialogs::error(message, QStringLiteral("Hata Mesajı"));
  } else {
    // Normal work: the error is logged, and the user still learns that the
    // operation did not go through, without a box to close.
    Bilgi_Goster(message, QStringLiteral("İşlem Yapılamadı"), 4);
  }
}

void TFormAnaForm::HataGster1Click() {
  // Any mode other than "HAYIR", also the "NO" of early start-up, is switched to "HAYIR" here;
  // "HAYIR" itself becomes "EVET" below.
  if (Hata_Modu != QLatin1String("HAYIR")) {
    Hata_Modu = QStringLiteral("HAYIR");
    // Hidden and not deleted, because this call may come from the button's own click, and deleting
    // the sender inside its signal would be unsafe. As a child of the frame it is freed with the
    // frame.
    if (Hata_Denetim_Dugmesi) Hata_Denetim_Dugmesi->hide();
    Hata_Denetim_Dugmesi = nullptr;
    return;
  }
  Hata_Modu = QStringLiteral("EVET");
  // Placed by the frame's size and position at this moment; it does not move
  // afterwards.
  auto* b = new QPushButton(kTextErrorDisplayOff, this);
  b->setObjectName(QStringLiteral("Hata_Denetim_Dugmesi"));
  b->setStyleSheet(QStringLiteral("color: red;"));
  // For a frame 1200 wide standing at x 40, y 30 the button's left edge is 1200 - 40 - 250 = 910
  // and its top is 30 + 50 = 80.
  b->setGeometry(width() - x() - 250, y() + 50, 187, 25);
  connectGuarded(b, &QPushButton::clicked, this, [this] { HataGster1Click(); });
  b->show();
  b->raise();
  Hata_Denetim_Dugmesi = b;
}
