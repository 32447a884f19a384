/*
 * Makes new meetings out of the one shown in a meeting window. The opener checks that a saved
 * meeting is current and asks for consent, the dialog presets start and length from it, and OK
 * runs through done(): the ticks become a Periyot, periyotAnlari turns that into start moments,
 * and Periyodik_Kayit_Uret writes one meeting for each. The source is read through the reference
 * g_, at opening and again at writing, so its current record must stay the same while the dialog
 * is up. The new keys go back in the property "choice".
 */
#include "meetings/Grs_Prt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

#include "data/Fields.h"
#include "data/Kontrol_Yerlesimi.h"
#include "meetings/Gorusme.h"
#include "meetings/MeetingsUnits.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

const char* const grsPrtBaslik = "Periyodik Randevu";

// The columns a generated meeting takes from the meeting it is made from.
const char* const grsPrtKopyalananlar[] = {
    "Sahis_No", "Alan_Kisi", "Onemlilik", "Ran_Alan_Ad", "Ran_Alan_Soyad", "Musteri_No", "Gor_Kisi", "Gor_Pozis",
    "Gor_Kont1", "Gor_Kont2", "Adres1", "Adres2", "Adres3", "Sahis_Tel", "Sahis_Adi", "Sahis_Soyad", "Sebep",
};

QSpinBox* grsPrtSpin(QWidget* parent, const char* name, int from, int to, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(L(name));
  // The range comes first because setValue clamps to the range in force, and a new QSpinBox allows
  // 0 to 99.
  s->setRange(from, to);
  s->setValue(value);
  return s;
}

QCheckBox* grsPrtCheck(QWidget* parent, const char* name, const char* caption) {
  auto* c = new QCheckBox(L(caption), parent);
  c->setObjectName(L(name));
  return c;
}

}  // namespace

// Spaces are dropped and the rest is split at the colons, so "9:00" gives 9 and 0 with seconds 0.
// The masked box keeps its colon when nothing is typed; that leaves two empty parts, which fail
// here.
QTime grsPrtSaat(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char(' '));
  const QStringList parts = t.split(QLatin1Char(':'));
  if (parts.size() < 2 || parts.size() > 3) return {};
  bool ok[3] = {true, true, true};
  const int h = parts[0].toInt(&ok[0]);
  const int m = parts[1].toInt(&ok[1]);
  const int s = parts.size() == 3 ? parts[2].toInt(&ok[2]) : 0;
  if (!ok[0] || !ok[1] || !ok[2] || parts[0].isEmpty() || parts[1].isEmpty()) return {};
  // Digits alone are not enough: "24:00" parses but is no time of day, so it also ends as a null
  // QTime.
  return QTime::isValid(h, m, s) ? QTime(h, m, s) : QTime();
}

// Builds the controls, then wires the ticks, then presets the values from the current meeting;
// each step relies on the one before. No database write happens here.
TFormGrs_Prt::TFormGrs_Prt(Gorusme& g, QWidget* parent) : QDialog(parent), g_(g) {
  setWindowTitle(L("Görüşme Periyotları"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);

  // The source meeting's planned start and the duration every copy keeps.
  auto* baslangic = new QGroupBox(L("Başlangıç Zamanı"), this);
  baslangic->setObjectName(L("GroupBox1"));
  auto* bl = new QHBoxLayout(baslangic);
  Edit1 = readOnlyEdit(baslangic, "Edit1");
  Edit2 = readOnlyEdit(baslangic, "Edit2");
  bl->addWidget(Edit1);
  bl->addWidget(Edit2);
  layout->addWidget(baslangic);

  auto* aralik = new QGroupBox(L("Başlangıç-Bitiş Aralığı"), this);
  aralik->setObjectName(L("GroupBox2"));
  auto* al = new QHBoxLayout(aralik);
  // The full int range lets the preset lengths go in unclamped, including negative parts when the
  // planned end lies before the start.
  SpinEdit3 = grsPrtSpin(aralik, "SpinEdit3", INT_MIN, INT_MAX, 0);
  SpinEdit5 = grsPrtSpin(aralik, "SpinEdit5", INT_MIN, INT_MAX, 0);
  SpinEdit6 = grsPrtSpin(aralik, "SpinEdit6", INT_MIN, INT_MAX, 0);
  al->addWidget(namedLabel(aralik, "Label1", L("Gün")));
  al->addWidget(SpinEdit3);
  al->addWidget(namedLabel(aralik, "Label2", L("Saat")));
  al->addWidget(SpinEdit5);
  al->addWidget(namedLabel(aralik, "Label3", L("Dk.")));
  al->addWidget(SpinEdit6);
  layout->addWidget(aralik);

  auto* modeller = new QGroupBox(this);
  modeller->setObjectName(L("GroupBox3"));
  auto* ml = new QGridLayout(modeller);
  CheckBox7 = grsPrtCheck(modeller, "CheckBox7", "Direkt Zaman");
  dxDateEdit3 = dateEdit(modeller, "dxDateEdit3");
  MaskEdit2 = new QLineEdit(modeller);
  MaskEdit2->setObjectName(L("MaskEdit2"));
  MaskEdit2->setInputMask(L("90:00;_"));
  CheckBox4 = grsPrtCheck(modeller, "CheckBox4", "Ay Sonu");
  CheckBox1 = grsPrtCheck(modeller, "CheckBox1", "Haftanın Günü");
  ComboBox2 = new QComboBox(modeller);
  ComboBox2->setObjectName(L("ComboBox2"));
  ComboBox2->addItems({L("Pazartesi"), L("Salı"), L("Çarşamba"), L("Perşembe"), L("Cuma"), L("Cumartesi"),
                       L("Pazar")});
  ComboBox2->setCurrentIndex(0);
  CheckBox2 = grsPrtCheck(modeller, "CheckBox2", "Her Ayın");
  SpinEdit1 = grsPrtSpin(modeller, "SpinEdit1", 1, 31, 1);
  CheckBox3 = grsPrtCheck(modeller, "CheckBox3", "Periyodik Gün");
  // The minimum of 1 keeps a series moving forward; periyotAnlari refuses an interval below it.
  SpinEdit2 = grsPrtSpin(modeller, "SpinEdit2", 1, 1000000, 1);
  CheckBox6 = grsPrtCheck(modeller, "CheckBox6", "Bitiş Tarihi");
  dxDateEdit2 = dateEdit(modeller, "dxDateEdit2");
  CheckBox5 = grsPrtCheck(modeller, "CheckBox5", "Tekrar Sayısı");
  SpinEdit4 = grsPrtSpin(modeller, "SpinEdit4", 1, 31, 1);
  int row = 0;
  ml->addWidget(CheckBox7, row, 0);
  ml->addWidget(dxDateEdit3, row, 1);
  ml->addWidget(MaskEdit2, row++, 2);
  ml->addWidget(CheckBox4, row++, 0);
  ml->addWidget(CheckBox1, row, 0);
  ml->addWidget(ComboBox2, row++, 1, 1, 2);
  ml->addWidget(CheckBox2, row, 0);
  ml->addWidget(SpinEdit1, row++, 1);
  ml->addWidget(CheckBox3, row, 0);
  ml->addWidget(SpinEdit2, row++, 1);
  ml->addWidget(CheckBox6, row, 0);
  ml->addWidget(dxDateEdit2, row++, 1);
  ml->addWidget(CheckBox5, row, 0);
  ml->addWidget(SpinEdit4, row++, 1);
  layout->addWidget(modeller);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("OK"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal"), ButtonFocus::Takes);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  // accept() and reject() both end in the overridden done(), so the checks and the writing sit
  // there and not in the button handlers.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // Ticking: "Direkt Zaman" stands alone; the four patterns exclude each
  // other; the count and the end date exclude each other. Clearing a box
  // changes nothing else.
  const QList<QCheckBox*> desenler{CheckBox4, CheckBox1, CheckBox2, CheckBox3};
  // Clearing a box from here emits its own toggled(false), which returns at once, so the handlers
  // do not chase each other.
  connect(CheckBox7, &QCheckBox::toggled, this, [this, desenler](bool on) {
    if (!on) return;
    for (QCheckBox* c : desenler) c->setChecked(false);
    CheckBox5->setChecked(false);
    CheckBox6->setChecked(false);
  });
  for (QCheckBox* d : desenler)
    connect(d, &QCheckBox::toggled, this, [this, d, desenler](bool on) {
      if (!on) return;
      CheckBox7->setChecked(false);
      for (QCheckBox* c : desenler)
        if (c != d) c->setChecked(false);
    });
  // The patterns are left alone, since a limit is combined with one: "Ay Sonu" and "Tekrar Sayısı"
  // can be ticked together.
  connect(CheckBox5, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) return;
    CheckBox6->setChecked(false);
    CheckBox7->setChecked(false);
  });
  connect(CheckBox6, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) return;
    CheckBox5->setChecked(false);
    CheckBox7->setChecked(false);
  });
  // Ticked once the handlers are connected, so the dialog starts in the one mode that needs no
  // count or end date.
  CheckBox7->setChecked(true);

  // The source meeting's planned start and its length.
  const Dataset& m = g_.TableGorusme;
  // Date and time of a meeting lie in separate columns; gorusmeAni joins them into one moment.
  const QDateTime bas = gorusmeAni(m.value(L("Baslamasi_Ger_Tar")), m.value(L("Baslamasi_Ger_Saat")));
  const QDateTime bit = gorusmeAni(m.value(L("Bit_Bek_Tar")), m.value(L("Bit_Bek_Saat")));
  Edit1->setText(bas.date().toString(L("dd.MM.yyyy")));
  // Without a valid start the box stays empty, and periyot() then reads back an invalid time.
  Edit2->setText(bas.isValid() ? bas.time().toString(L("hh:mm")) : QString());
  const PeriyotSuresi s = periyotSuresi(bas, bit);
  SpinEdit3->setValue(s.gun);
  SpinEdit5->setValue(s.saat);
  SpinEdit6->setValue(s.dakika);
  // The direct moment starts at the source's start, for the user to move on.
  if (bas.isValid()) dxDateEdit3->setDate(bas.date());
  MaskEdit2->setText(Edit2->text());

  // findChildren sees only controls that already exist, so a control added to the window must be
  // created above this loop to get the Enter handling.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);

  setObjectName(L("FormGrs_Prt"));
  Kontrol_Yerlesimi_Uygula(this);
}

// Translates the controls into a Periyot without checking it. With no pattern ticked the model
// stays Yok, for which periyotAnlari returns no moments.
Periyot TFormGrs_Prt::periyot() const {
  Periyot p;
  const bool direkt = CheckBox7->isChecked();
  if (direkt)
    p.model = PeriyotModeli::DirektZaman;
  else if (CheckBox4->isChecked())
    p.model = PeriyotModeli::AySonu;
  else if (CheckBox1->isChecked())
    p.model = PeriyotModeli::HaftaninGunu;
  else if (CheckBox2->isChecked())
    p.model = PeriyotModeli::HerAyin;
  else if (CheckBox3->isChecked())
    p.model = PeriyotModeli::PeriyodikGun;
  // A series is reckoned from the source's start, parsed back from Edit1; the format must match
  // the one the constructor writes there.
  p.tarih = direkt ? dxDateEdit3->date() : QDate::fromString(Edit1->text(), L("dd.MM.yyyy"));
  p.saat = grsPrtSaat(direkt ? MaskEdit2->text() : Edit2->text());
  // The list starts with Monday at index 0, while QDate::dayOfWeek counts Monday as 1; Friday is
  // index 4 and becomes 5.
  p.haftaGunu = ComboBox2->currentIndex() + 1;
  p.ayinGunu = SpinEdit1->value();
  p.gunAraligi = SpinEdit2->value();
  // The limits are filled only when ticked: a count left at 0 and a null end date tell
  // periyotAnlari which of them applies.
  if (CheckBox5->isChecked()) p.tekrarSayisi = SpinEdit4->value();
  if (CheckBox6->isChecked()) p.bitisTarihi = dxDateEdit2->date();
  return p;
}

PeriyotSuresi TFormGrs_Prt::sure() const { return {SpinEdit3->value(), SpinEdit5->value(), SpinEdit6->value()}; }

// Each way out passes here. A result other than Accepted clears the choice and closes; on OK, a
// plain return without QDialog::done keeps the window open for correction.
void TFormGrs_Prt::done(int result) {
  if (result != QDialog::Accepted) {
    setProperty("choice", QVariant());
    QDialog::done(result);
    return;
  }
  // Settles text still being typed in the spin boxes, because periyot() and sure() read their
  // values and not their text.
  for (QSpinBox* s : findChildren<QSpinBox*>()) s->interpretText();
  if (!CheckBox7->isChecked() && !CheckBox5->isChecked() && !CheckBox6->isChecked()) {
    dialogs::error(L("Periyodik Zaman Dilimlerini Üretme Modellerinden Birini Seçmek Zorundasınız...!"),
                   L(grsPrtBaslik));
    return;
  }
  const Periyot p = periyot();
  if (p.model == PeriyotModeli::DirektZaman) {
    // The new moment must lie after the source's start. With a source at 10:00, 10:00 is refused
    // and 10:01 passes, so the preset values cannot be confirmed unchanged.
    const QDateTime kaynak(QDate::fromString(Edit1->text(), L("dd.MM.yyyy")), grsPrtSaat(Edit2->text()));
    const QDateTime an(p.tarih, p.saat);
    if (!p.tarih.isValid() || !p.saat.isValid() || !kaynak.isValid() || an <= kaynak) {
      dialogs::error(L("Periyodik Belirttiğiniz Zaman Dilimini Lütfen Kontrol Ediniz...!"), L(grsPrtBaslik));
      dxDateEdit3->setFocus();
      return;
    }
  }
  QVariantList yeni;
  const QList<QDateTime> anlar = periyotAnlari(p);
  // With no moments nothing is written, yet the dialog still closes as accepted with an empty
  // list; a caller must look at the list to know whether meetings were made.
  if (!anlar.isEmpty()) {
    try {
      yeni = Periyodik_Kayit_Uret(anlar, p.model == PeriyotModeli::DirektZaman);
    } catch (const DatabaseError& e) {
      // Nothing of the series was kept; the choice stays to try again.
      dialogs::error(e.message());
      return;
    } catch (const UserError& e) {
      dialogs::warning(e.message(), e.caption());
      return;
    }
  }
  // Set before QDialog::done, which ends the dialog, so the result is in place when the caller
  // goes on.
  setProperty("choice", yeni);
  QDialog::done(result);
}

// Expects valid moments and a source with a key. An exception leaves before the commit and is
// handled in done(); the returned keys follow the order of anlar.
QVariantList TFormGrs_Prt::Periyodik_Kayit_Uret(const QList<QDateTime>& anlar, bool direkt) {
  const Dataset& kaynak = g_.TableGorusme;
  const QVariant kaynakNo = kaynak.value(L("Kayit_no"));
  QVector<QPair<QString, QVariant>> kopya;
  // The source's values are taken once, ahead of the loop, and reused for each new meeting.
  for (const char* alan : grsPrtKopyalananlar) kopya.append({L(alan), kaynak.value(L(alan))});

  Connection& c = g_.connection();
  QVariantList yeniler;
  Transaction t(c);
  Dataset yeni(&c, L("Select * From Gorusmeler Where Kayit_no=:Kayit_No"));
  // Opened for key -1, so the dataset serves for appending instead of loading the meetings.
  yeni.setParam(L("Kayit_No"), -1);
  yeni.open();
  for (const QDateTime& an : anlar) {
    // The end comes from the length in the spin boxes, not from the source's end: 09:00 with 1
    // hour and 31 minutes ends at 10:31.
    const QDateTime bitis = periyotBitisi(an, sure());
    const QDateTime simdi = QDateTime::currentDateTime();
    yeni.append();
    yeni.field(L("Tamamlandi")).setValue(L("False"));
    yeni.field(L("Alinma_Tarih")).setValue(QDateTime(simdi.date(), QTime(0, 0)));
    yeni.field(L("Alinma_Saat")).setValue(gorusmeSaati(simdi));
    // The date columns hold the day at 00:00 and the time goes into its own column, the same split
    // gorusmeAni joins again.
    yeni.field(L("Baslamasi_Ger_Tar")).setValue(QDateTime(gorusmeTarihi(an), QTime(0, 0)));
    yeni.field(L("Baslamasi_Ger_Saat")).setValue(gorusmeSaati(an));
    yeni.field(L("Bit_Bek_Tar")).setValue(QDateTime(gorusmeTarihi(bitis), QTime(0, 0)));
    yeni.field(L("Bit_Bek_Saat")).setValue(gorusmeSaati(bitis));
    // A series is entered as held at its planned times; a direct copy
    // leaves the actual times to be filled.
    if (!direkt) {
      // These copy the planned values out of the new record itself, so they must follow the lines
      // that set them.
      yeni.field(L("Bas_Tar")).setValue(yeni.value(L("Baslamasi_Ger_Tar")));
      yeni.field(L("Bas_Saat")).setValue(yeni.value(L("Baslamasi_Ger_Saat")));
      yeni.field(L("Bit_Tar")).setValue(yeni.value(L("Bit_Bek_Tar")));
      yeni.field(L("Bit_Saat")).setValue(yeni.value(L("Bit_Bek_Saat")));
    }
    // Runs after the times are set: a date, time or completion column added to the copied list
    // would overwrite what was just written.
    for (const auto& k : kopya) yeni.field(k.first).setValue(k.second);
    // This mark makes the opener give its extra warning when the new meeting is used as a source;
    // Onc_Kayit_No keeps the link back.
    yeni.field(L("Sonraki_Rand")).setValue(L("True"));
    yeni.field(L("Onc_Kayit_No")).setValue(kaynakNo);
    yeni.post();
    // The key is read after post() because nothing here assigns it, and the attendee and product
    // rows below need it as their parent.
    const QVariant no = yeni.value(L("Kayit_no"));
    // The attendees and products of the source, in their order; the
    // expenses stay with the source.
    const SqlParams ps{{L("yeni"), no}, {L("kaynak"), kaynakNo}};
    // The cast gives the parameter a type, since in a select list it is not compared with a column
    // that would supply one.
    c.exec(L("INSERT INTO Gorusme_Yapanlar (Sira_No, Gorusme_Yapan) "
             "SELECT CAST(:yeni AS INTEGER), Gorusme_Yapan FROM Gorusme_Yapanlar "
             "WHERE Sira_No = :kaynak ORDER BY Kayit_No"),
           ps);
    c.exec(L("INSERT INTO Gorusme_Urunleri (Islem_no, Stok_Kodu, Stok_Adi) "
             "SELECT CAST(:yeni AS INTEGER), Stok_Kodu, Stok_Adi FROM Gorusme_Urunleri "
             "WHERE Islem_no = :kaynak ORDER BY Kayit_no"),
           ps);
    yeniler << no;
  }
  // One commit for the whole series: a failure at the third of five meetings must not leave the
  // first two behind.
  t.commit();
  return yeniler;
}

// Sees key presses before the focused control does. Returning true swallows the key; otherwise
// QDialog could take Enter as a press of its default button and start the writing from an input
// box.
bool TFormGrs_Prt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter on a button presses it; elsewhere it moves on.
      if (watched == BitBtn1) {
        accept();
        return true;
      }
      if (watched == BitBtn2) {
        reject();
        return true;
      }
      focusNextChild();
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormGrs_Prt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres and sets the focus on the first showing only, so a later one leaves the window where
  // the user moved it.
  if (centred_) return;
  centred_ = true;
  // Subtracting the dialog's own centre turns a centre point into a top left corner: centre (499,
  // 399) with a 400 by 300 dialog gives (300, 250).
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  CheckBox7->setFocus();
}

void registerGrs_PrtWindows() {
  // Returning nullptr refuses to open. The dialog keeps a reference to the meeting window, which
  // therefore has to outlive it.
  windows::registerWindow(QStringLiteral("TFormGrs_Prt"), [](const WindowRequest& r) -> QWidget* {
    Gorusme* g = gorusmeOf(r.owner);
    Dataset* m = g ? &g->TableGorusme : nullptr;
    if (!m || !m->active() || m->isEmpty() || m->value(L("Kayit_no")).isNull()) {
      dialogs::warning(L("Periyodik Olarak Üretilecek Bir Randevu Seçilmedi...!"), L(grsPrtBaslik));
      return nullptr;
    }
    // Unsaved edits would be mixed in otherwise: the meeting's columns are copied from the dataset
    // in memory, its attendees and products from the database.
    if (m->editing()) {
      dialogs::warning(L("Randevuyu Periyodik Olarak Üretmeden Önce Kaydediniz...!"), L(grsPrtBaslik));
      return nullptr;
    }
    QString soru = L("Periyodik Randevu İşlemine Devam Etmek İstiyormusunuz...?");
    if (m->value(L("Sonraki_Rand")).toString() == L("True"))
      soru = L("Periyodik Üretilmiş Bir Randevuyu Tekrar Periyodik Olarak Üretmek Üzeresiniz...!\r\n") + soru;
    if (dialogs::question(soru, L(grsPrtBaslik)) != dialogs::Answer::Yes) return nullptr;
    return new TFormGrs_Prt(*g, r.owner);
  });
}
