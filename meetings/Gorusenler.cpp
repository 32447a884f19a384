/*
 * Edits who takes part in a meeting by moving staff codes from the left list to the attendee list
 * on the right. It works on the datasets of the Gorusme it is given, and the two directions
 * differ: a removal deletes the attendee's row at once, while an addition stays in the list until
 * Tamam writes it. Before writing, Tamam can ask about the appointments gorusmeCakismalari finds
 * on the meeting's day. Cancelling therefore drops the additions but brings no removed attendee
 * back.
 */
#include "meetings/Gorusenler.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "meetings/Gorusme.h"
#include "meetings/Harcamalar.h"
#include "meetings/MeetingsUnits.h"
#include "meetings/Randevu_Ayrt.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// The first name and surname of a staff code, from Eleman; empty when the
// code is unknown.
QPair<QString, QString> grsPersonelAdi(Connection& c, const QString& kod) {
  // Stays a pair of empty strings when no row is found, so callers can show it without a test.
  QPair<QString, QString> ad;
  QSqlQuery& q = c.run(L("Select Eleman_Adi, Eleman_Soyadi From Eleman Where Eleman_Kodu=:k"), {{L("k"), kod}});
  if (q.next()) ad = {q.value(0).toString(), q.value(1).toString()};
  c.release(q);
  return ad;
}

// An invalid date or time contributes empty text, leaving only the blank between them.
QString grsTarihSaat(const QDateTime& an) {
  return an.date().toString(L("dd.MM.yyyy")) + L(" ") + an.time().toString(L("HH:mm:ss"));
}

}  // namespace

// Finds the other unfinished meetings of one staff member that lie within the given day. The hours
// are returned for the question's text but are not compared, so a morning meeting is reported for
// an afternoon one too.
QVector<Gorusme_Cakisma> gorusmeCakismalari(Connection& c, const QString& kod, qint64 kayitNo, const QDate& tarih) {
  QVector<Gorusme_Cakisma> out;
  // A meeting without a start date has no day to compare, so it raises no question.
  if (!tarih.isValid()) return out;
  const QDateTime gun(tarih, QTime(0, 0));
  // Both bounds are the same midnight because the hours are in columns of their own: the start
  // must not be before the day and the expected end not after it. A row with either date Null
  // fails the comparison. A Null in Tamamlandi counts as unfinished, and the meeting being edited
  // is excluded by its own number.
  QSqlQuery& q = c.run(
      L("Select Gorusmeler.Kayit_no, Baslamasi_Ger_Tar, Baslamasi_Ger_Saat, Bit_Bek_Tar, Bit_Bek_Saat "
        "From Gorusmeler Inner Join Gorusme_Yapanlar On Gorusme_Yapanlar.Sira_no=Gorusmeler.Kayit_No "
        "Where Gorusmeler.Kayit_no<>:Kayit_no and Gorusme_Yapan=:Gorusme_Yapan "
        "and Baslamasi_Ger_Tar>=:Bas_Ger_Tar and Bit_Bek_Tar<=:Bit_Ger_Tar "
        "and (Tamamlandi=:Tamamlandi or Tamamlandi is Null) "
        "Order By Baslamasi_Ger_Tar, Baslamasi_Ger_Saat, Gorusmeler.Kayit_no"),
      {{L("Kayit_no"), kayitNo},
       {L("Gorusme_Yapan"), kod},
       {L("Bas_Ger_Tar"), gun},
       {L("Bit_Ger_Tar"), gun},
       {L("Tamamlandi"), L("False")}});
  while (q.next())
    out.append({q.value(0).toLongLong(), gorusmeAni(q.value(1), q.value(2)), gorusmeAni(q.value(3), q.value(4))});
  c.release(q);
  return out;
}

TFormGorusenler::TFormGorusenler(Gorusme& g, QWidget* parent) : QDialog(parent), gorusme(g) {
  setObjectName(L("FormGorusenler"));
  setWindowTitle(L("Görüşenler"));

  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(L("CheckListBox1"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(L("ListBox1"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L(">"), L("Seçileni Ekle"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L(">>"), L("İşaretlileri Ekle"));
  SpeedButton3 = speedButton(this, "SpeedButton3", L("<"), L("Seçileni Çıkar"));
  SpeedButton4 = speedButton(this, "SpeedButton4", L("<<"), L("Hepsini Çıkar"));
  LabelAdi = namedLabel(this, "LabelAdi", QString());
  LabelSoyadi = namedLabel(this, "LabelSoyadi", QString());
  BitBtnOK = namedButton(this, "BitBtnOK", L("Tamam"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("İptal"));

  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(namedLabel(this, "Label1", L("Personel")));
  left->addWidget(CheckListBox1, 1);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) middle->addWidget(b);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(namedLabel(this, "Label2", L("Görüşenler")));
  right->addWidget(ListBox1, 1);
  lists->addLayout(left, 1);
  lists->addLayout(middle);
  lists->addLayout(right, 1);
  auto* names = new QGridLayout;
  names->addWidget(namedLabel(this, "Label3", L("Adı")), 0, 0);
  names->addWidget(LabelAdi, 0, 1);
  names->addWidget(namedLabel(this, "Label4", L("Soyadı")), 1, 0);
  names->addWidget(LabelSoyadi, 1, 1);
  names->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnIptal);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(names);
  layout->addLayout(buttons);
  resize(460, 380);

  // The left list: every staff code; the staff dataset returns to its row.
  guard([this] {
    Dataset& p = DataModule2->TablePersonel;
    if (!p.active()) p.open();
    // Rows may still be waiting to be read; without this recordCount would cover only part of the
    // staff.
    if (p.restToRead()) p.readRest();
    const int kod = p.field(L("Eleman_Kodu")).index();
    for (int r = 0; r < p.recordCount(); ++r) {
      auto* item = new QListWidgetItem(p.valueAt(r, kod).toString(), CheckListBox1);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    // The right list: the meeting's attendees, read without moving their
    // dataset.
    Dataset& y = gorusme.TableGorusenler;
    // With the attendee dataset closed the right list starts empty; sil and Tamam make the same
    // test before they touch it.
    if (y.active()) {
      const int yapan = y.field(L("Gorusme_Yapan")).index();
      for (int r = 0; r < y.recordCount(); ++r) ListBox1->addItem(y.valueAt(r, yapan).toString());
    }
  });

  // The handlers are connected after the lists are filled. Choosing the first row at the end of
  // the constructor then runs this one, which sets sonSecilen_ and shows the names.
  connect(CheckListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (!item) return;
    // Remembered apart from the list because Ekle adds this code. A null item leaves the last one
    // in place.
    sonSecilen_ = item->text();
    guard([this] {
      // TablePersonel belongs to DataModule2, so its current row moves for whoever else uses it.
      DataModule2->TablePersonel.locate(L("Eleman_Kodu"), sonSecilen_);
      adlariGoster(sonSecilen_);
    });
  });
  connect(ListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) guard([this, kod = item->text()] { adlariGoster(kod); });
  });
  connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [this] { guard([this] { Ekle(); }); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { guard([this] { Cikar(); }); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { Ekle(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { Isaretlileri_Ekle(); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { Cikar(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { Hepsini_Cikar(); });
  connectGuarded(BitBtnOK, &QPushButton::clicked, this, [this] { Tamam(); });
  connect(BitBtnIptal, &QPushButton::clicked, this, &QDialog::reject);
  CheckListBox1->installEventFilter(this);
  ListBox1->installEventFilter(this);
  if (CheckListBox1->count() > 0) CheckListBox1->setCurrentRow(0);
}

TFormGorusenler::~TFormGorusenler() = default;

// Gives a copy of the codes, so callers can loop over it while the list or the dataset changes.
QStringList TFormGorusenler::secilenler() const {
  QStringList out;
  for (int i = 0; i < ListBox1->count(); ++i) out << ListBox1->item(i)->text();
  return out;
}

// A missing or Null number becomes 0, which Tamam takes as no saved meeting.
qint64 TFormGorusenler::kayitNo() const { return valueOf(gorusme.TableGorusme, L("Kayit_no")).toLongLong(); }

// Case is ignored, as in the test for saved attendees in Tamam: "ab1" counts as present when "AB1"
// is listed.
bool TFormGorusenler::listede(const QString& kod) const {
  for (int i = 0; i < ListBox1->count(); ++i)
    if (ListBox1->item(i)->text().compare(kod, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void TFormGorusenler::adlariGoster(const QString& kod) {
  const auto ad = grsPersonelAdi(gorusme.connection(), kod);
  LabelAdi->setText(ad.first);
  LabelSoyadi->setText(ad.second);
}

// Changes the list only; the row is written by Tamam.
void TFormGorusenler::Ekle() {
  if (sonSecilen_.isEmpty() || listede(sonSecilen_)) return;
  ListBox1->addItem(sonSecilen_);
}

// The ticks stay set, and a second press adds nothing because listede finds the codes.
void TFormGorusenler::Isaretlileri_Ekle() {
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    QListWidgetItem* item = CheckListBox1->item(i);
    if (item->checkState() == Qt::Checked && !listede(item->text())) ListBox1->addItem(item->text());
  }
}

// Deletes the attendee rows of these codes in one transaction, committed after the last. A code
// added in this window and not yet saved has no row, so locate fails and it is skipped.
void TFormGorusenler::sil(const QStringList& kodlar) {
  Dataset& y = gorusme.TableGorusenler;
  if (!y.active() || kodlar.isEmpty()) return;
  Transaction t(gorusme.connection());
  for (const QString& kod : kodlar)
    if (y.locate(L("Gorusme_Yapan"), kod, LocateOptions{true, false})) y.deleteRecord();
  t.commit();
}

void TFormGorusenler::Cikar() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  // The row goes before the entry: if the deletion throws, the code is still in the list. takeItem
  // hands over ownership, so the entry has to be deleted here.
  sil({item->text()});
  delete ListBox1->takeItem(ListBox1->row(item));
}

void TFormGorusenler::Hepsini_Cikar() {
  // The list must still be full at this point, since it supplies the codes to delete.
  sil(secilenler());
  ListBox1->clear();
}

void TFormGorusenler::Tamam() {
  Dataset& y = gorusme.TableGorusenler;
  Dataset& m = gorusme.TableGorusme;
  const qint64 no = kayitNo();
  // Without a saved meeting there is no number to attach attendees to, so the window closes as
  // accepted and writes nothing.
  if (!y.active() || no <= 0) {
    accept();
    return;
  }
  // The questions are asked only when this setting is exactly "True".
  const bool kontrol = setting(L("Rand_Kont")) == L("True");
  const QDate tarih = valueOf(m, L("Baslamasi_Ger_Tar")).toDateTime().date();
  const int yapan = y.field(L("Gorusme_Yapan")).index();
  // Looks in the dataset, not in ListBox1, to tell attendees already saved from new ones. Saved
  // ones are neither asked about nor appended a second time.
  auto kayitli = [&](const QString& kod) {
    for (int r = 0; r < y.recordCount(); ++r)
      if (y.valueAt(r, yapan).toString().compare(kod, Qt::CaseInsensitive) == 0) return true;
    return false;
  };

  // Every question is asked before anything is written: a No keeps the
  // codes before it and drops the rest.
  QStringList eklenecek;
  bool dur = false;
  for (const QString& kod : secilenler()) {
    if (kayitli(kod) || eklenecek.contains(kod, Qt::CaseInsensitive)) continue;
    if (kontrol) {
      const auto ad = grsPersonelAdi(gorusme.connection(), kod);
      const dialogs::FocusKeeper keep(this);
      for (const Gorusme_Cakisma& c : gorusmeCakismalari(gorusme.connection(), kod, no, tarih)) {
        const QString soru = ad.first + L(" ") + ad.second + L(" Adlı Personelin Aynı Zaman Dilimlerine Gelen...:") +
                             L("\r\n") + grsTarihSaat(c.baslangic) + L(" Zamanında Başlayıp ") +
                             grsTarihSaat(c.bitis) + L(" Zamanında Biteceği Tahmin") + L("\r\n") +
                             L("Edilen Randevusu Mevcuttur...! Devam Etmek İstiyormusunuz...?");
        // Anything but Yes stops, closing the question included. This break leaves only the loop
        // over appointments; `dur` ends the loop over codes. With new codes A, B and C and a No at
        // B, A is written, B and C are not, and the window still closes as accepted.
        if (dialogs::question(soru, L("Tekrarlanan Randevu")) != dialogs::Answer::Yes) {
          dur = true;
          break;
        }
      }
    }
    if (dur) break;
    eklenecek << kod;
  }

  if (!eklenecek.isEmpty()) {
    // The additions share one transaction, committed after the last post.
    Transaction t(gorusme.connection());
    for (const QString& kod : eklenecek) {
      y.append();
      y.field(L("Gorusme_Yapan")).setValue(kod);
      // Sira_No holds the meeting's Kayit_No; it is the column gorusmeCakismalari joins on.
      y.field(L("Sira_No")).setValue(no);
      y.post();
    }
    t.commit();
  }
  // Reached only when the writing went through; an exception above leaves the window open with its
  // list.
  accept();
}

// Returning true also stops QDialog from using Enter to press its default button while a list has
// the focus.
bool TFormGorusenler::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Enter on a staff code adds it, as a double click does; Enter or
    // Delete on an attendee removes it.
    if (watched == CheckListBox1 && (enter || k->key() == Qt::Key_Insert)) {
      guard([this] { Ekle(); });
      return true;
    }
    if (watched == ListBox1 && (enter || k->key() == Qt::Key_Delete)) {
      guard([this] { Cikar(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Has to run before any of these windows is asked for by name.
void registerGorusenlerWindows() {
  // The three windows of the open meeting, opened by the meeting window
  // with itself as the owner; the chooser and the expense window make
  // nothing without a meeting above the owner.
  windows::registerWindow(L("TFormGorusenler"), [](const WindowRequest& request) -> QWidget* {
    Gorusme* g = gorusmeOf(request.owner);
    if (!g) return nullptr;
    return new TFormGorusenler(*g, request.owner);
  });
  windows::registerWindow(L("TFormHarcamalar"), [](const WindowRequest& request) -> QWidget* {
    Gorusme* g = gorusmeOf(request.owner);
    if (!g) return nullptr;
    return new TFormHarcamalar(*g, request.owner);
  });
  windows::registerWindow(L("TFormRandevu_Ayrt"), [](const WindowRequest& request) -> QWidget* {
    auto* w = new TFormRandevu_Ayrt(request.owner);
    // A key names the appointment to show at once. If guard reports that Goster failed, the
    // half-made window is deleted and the caller gets null.
    if (request.key.isValid() && !request.key.isNull()) {
      if (!guard([&] { w->Goster(request.key.toLongLong()); })) {
        delete w;
        return nullptr;
      }
    }
    // Applied last, so a caption from the request replaces any title set before it.
    if (!request.caption.isEmpty()) w->setWindowTitle(request.caption);
    return w;
  });
}
