/*
 * Lets the user enter the working periods of technicians on a dataset that belongs to the repair
 * form; the window only holds a reference to it and binds its boxes to the fields. The staff name
 * arrives by two routes: the picker writes number and name together, while a number changed in any
 * other way reaches the dataset listener, which looks the name up in Eleman. Two flags, secerken_
 * and adYaziliyor_, keep the listener quiet while either route is writing. Saving and deleting are
 * left to kaydet and sil, given this window's own messages.
 */
#include "service/Teknik_Mesai.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"

TFormeknik_Mesai::TFormeknik_Mesai(Ariza_Formu& f, QWidget* parent)
    : Ariza_Alt_Pencere(f, f.TableTeknik_Personel_Mesai, parent),
      TableTeknik_Personel_Mesai(f.TableTeknik_Personel_Mesai) {
  setObjectName(L("Formeknik_Mesai"));
  setWindowTitle(L("Teknik Mesai"));
  Dataset& m = TableTeknik_Personel_Mesai;
  // The formats are set on the fields of the form's own dataset, so they are not private to this
  // window; a column the dataset lacks is skipped.
  for (const char* name : {"Bas_Zamani", "Bit_Zamani"})
    if (Field* field = m.findField(QLatin1String(name))) field->displayFormat = L("dd.mm.yyyy hh:nn");

  listeKur({
      DBGrid1->makeColumn(L("PErsonel_no"), L("Personel No"), 105),
      DBGrid1->makeColumn(L("Personel_Adi"), L("Personel"), 160),
      DBGrid1->makeColumn(L("Hizmet_Yeri"), L("Mesai Yeri"), 120),
      zamanKolonu(L("Bas_Zamani"), L("Başlangıç Zamanı")),
      zamanKolonu(L("Bit_Zamani"), L("Bitiş Zamanı")),
  });

  DBEditPErsonel_no = new DBEdit(this);
  SpeedButtonPersonel = speedButton(this, "SpeedButtonPersonel", L("..."), L("Personel Ara"));
  DBEditPersonel_Adi = new DBEdit(this);
  DBEditHizmet_Yeri = new DBEdit(this);
  DBEditBas_Zamani = new DBEdit(this);
  DBEditBit_Zamani = new DBEdit(this);
  DBMemoAciklama = new DBMemo(this);
  DBMemoAciklama->setFixedHeight(60);
  const Kutu fields[] = {
      {DBEditPErsonel_no, DBEditPErsonel_no, "DBEditPErsonel_no", "PErsonel_no", "Personel No"},
      {DBEditPersonel_Adi, DBEditPersonel_Adi, "DBEditPersonel_Adi", "Personel_Adi", "Personel Adı"},
      {DBEditHizmet_Yeri, DBEditHizmet_Yeri, "DBEditHizmet_Yeri", "Hizmet_Yeri", "Mesai Yeri"},
      {DBEditBas_Zamani, DBEditBas_Zamani, "DBEditBas_Zamani", "Bas_Zamani", "Başlangıç Zamanı"},
      {DBEditBit_Zamani, DBEditBit_Zamani, "DBEditBit_Zamani", "Bit_Zamani", "Bitiş Zamanı"},
      {DBMemoAciklama, DBMemoAciklama, "DBMemoAciklama", "Aciklama", "Açıklama"},
  };
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  int row = 0;
  for (const auto& c : fields) {
    grid->addWidget(kutu(c, row + 1), row, 0);
    // The staff number shares its grid cell with the picker button, so it goes into a row layout
    // of its own; the other controls fill the cell alone.
    if (c.control == DBEditPErsonel_no) {
      auto* staff = new QHBoxLayout;
      staff->addWidget(c.control, 1);
      staff->addWidget(SpeedButtonPersonel);
      grid->addLayout(staff, row, 1);
    } else {
      grid->addWidget(c.control, row, 1);
    }
    ++row;
  }
  layout_->addLayout(grid);
  resize(780, 440);

  connectGuarded(SpeedButtonPersonel, &QToolButton::clicked, this, [this] { Personel_Sec(); });
  komutlariBagla();
  // A staff number typed into the box brings its name.
  adListener_ = m.addListener([this](DataEvent e, Field* field) {
    // The number written by Personel_Sec must not start a look-up, because the picked row supplies
    // the name in the next statement.
    if (e != DataEvent::FieldChanged || !field || secerken_ || adYaziliyor_) return;
    if (field->fieldName().compare(L("PErsonel_no"), Qt::CaseInsensitive) != 0) return;
    guard([this] { Personel_Adi_Bul(); }, ShowAs::Warning);
  });
}

TFormeknik_Mesai::~TFormeknik_Mesai() {
  // The dataset belongs to the form and the listener captures this window, so a listener left
  // behind would be called on a destroyed object.
  TableTeknik_Personel_Mesai.removeListener(adListener_);
  birak({DBEditPErsonel_no, DBEditPersonel_Adi, DBEditHizmet_Yeri, DBEditBas_Zamani, DBEditBit_Zamani, DBMemoAciklama});
}

// A Kayit_no that is null converts to 0 and fails the last test, while 57 passes; a service row
// still being typed already fails the Browse test.
bool TFormeknik_Mesai::yeniOlur() const {
  Dataset& s = form.TableTeknik_Servis;
  return s.active() && !s.isEmpty() && s.state() == DatasetState::Browse && valueOf(s, L("Kayit_no")).toLongLong() > 0;
}

void TFormeknik_Mesai::Buton_Durum() {
  Ariza_Alt_Pencere::Buton_Durum();
  SpeedButtonPersonel->setEnabled(TableTeknik_Personel_Mesai.editing());
}

void TFormeknik_Mesai::BtnYeniClick() {
  Dataset& m = TableTeknik_Personel_Mesai;
  if (!yeniOlur()) return;
  // The append comes before Personel_Sec, which returns at once unless the dataset is being
  // edited.
  m.append();
  DBEditPErsonel_no->setFocus();
  Personel_Sec();
}

void TFormeknik_Mesai::Personel_Sec() {
  Dataset& m = TableTeknik_Personel_Mesai;
  if (!m.editing()) return;
  // What is typed in the box is written before the pick replaces it.
  if (DBEditPErsonel_no->pending()) DBEditPErsonel_no->commit();
  // The commit can set off the listener and other field handling, so the state is tested again
  // before the picker opens.
  if (!m.editing()) return;
  const QVariantMap row = windows::pickRow(L("TFormPersonelAra"), this);
  // The picker runs its own event loop, so the editing state may have changed by the time it
  // returns; an empty row leaves number and name as they were.
  if (row.isEmpty() || !m.editing()) return;
  // The picked row names the staff member: no look-up of the number.
  secerken_ = true;
  // Clears the flag on every way out, an exception from setValue included; a flag left set would
  // stop typed numbers from bringing their names.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{secerken_};
  m.field(L("PErsonel_no")).setValue(row.value(L("Eleman_Kodu")).toString());
  m.field(L("Personel_Adi"))
      .setValue(QString(row.value(L("Eleman_Adi")).toString() + L(" ") + row.value(L("Eleman_Soyadi")).toString()));
}

void TFormeknik_Mesai::Personel_Adi_Bul() {
  Dataset& m = TableTeknik_Personel_Mesai;
  if (!m.editing()) return;
  const QString no = textOf(m, L("PErsonel_no")).trimmed();
  QString ad;
  // An empty number skips the query and leaves ad empty, so the name of the previous number is
  // cleared too.
  if (!no.isEmpty()) {
    QSqlQuery& q = form.connection().run(L("Select Eleman_Adi, Eleman_Soyadi From Eleman Where Eleman_Kodu=:k"),
                                         {{L("k"), no}});
    if (q.next()) ad = q.value(0).toString() + L(" ") + q.value(1).toString();
    // Both values have been copied into ad by now, so the query is no longer needed.
    form.connection().release(q);
  }
  adYaziliyor_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{adYaziliyor_};
  // No name is stored as a null value rather than as an empty text.
  m.field(L("Personel_Adi")).setValue(ad.isEmpty() ? QVariant() : QVariant(ad));
}

void TFormeknik_Mesai::keyPressEvent(QKeyEvent* event) {
  // F5 on the staff box opens the staff picker, as its button does.
  if (event->key() == Qt::Key_F5 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      QApplication::focusWidget() == DBEditPErsonel_no) {
    event->accept();
    guard([this] { Personel_Sec(); }, ShowAs::Warning);
    // The focus goes back to the number box whether a row was picked or not.
    DBEditPErsonel_no->setFocus();
    return;
  }
  Ariza_Alt_Pencere::keyPressEvent(event);
}

void TFormeknik_Mesai::BtnKaydetClick() {
  // The form refuses a start after the end: the end is to be corrected.
  kaydet("PErsonel_no", "Lütfen Arızada Çalışan Personelli Belirtiniz...", "Personel Belirtimi", DBEditPErsonel_no,
         DBEditBit_Zamani);
}

void TFormeknik_Mesai::BtnSilClick() { sil("Aktif Mesai Kaydını Silmek İstediğinize Eminmisiniz...?"); }
