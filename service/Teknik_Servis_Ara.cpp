/*
 * Searches repair forms by optional conditions and lets the user pick one or open its services.
 * filtre() copies the controls into a plain filter, statement() turns that into SQL with bound
 * values, and the result dataset feeds both the grid and the note under it through a listener.
 * Opening the window runs the same statement with the kind alone. Services lists start as children
 * of the search, and closeLists() decides which of them end with it; it has to run while those
 * children still exist, so both done() and the destructor call it.
 */
#include "service/Teknik_Servis_Ara.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/ServiceUnits.h"
#include "service/Servis_Hizmetleri.h"

namespace {

// Used both as the first item of the service group list and as the text statement() takes for no
// condition, so the two cannot drift apart. The state lists go by index instead.
const char* const kTsaHepsi = "Hepsi";

// The four state lists: caption, items (the first adds nothing), column.
const struct {
  // The row order is shared with the arrays in build() and statement(): warranty, contract, job
  // state, on-site service. Moving a row here without moving it there would tie a list to the
  // wrong column.
  const char* caption;
  // The position carries the meaning: item 1 searches for "True" and item 2 for "False", so the
  // positive wording has to stand second.
  const char* items[3];
  const char* column;
  // The placeholder is the column name without its table, and serves as the key of the bound value
  // as well.
  const char* param;
} kTsaDurumlar[] = {
    {"Garanti Durumu", {"Hepsi", "Garantisi Olanlar", "Garantisi Olmayanlar"}, "Ariza_Form.Garantili", "Garantili"},
    {"Sözleşme Durumu", {"Hepsi", "Sözleşmeliler", "Sözleşmesizler"}, "Ariza_Form.Sozlesmeli", "Sozlesmeli"},
    {"İş Durumu", {"Hepsi", "Tamamlananlar", "Devam Edenler"}, "Ariza_Form.Tamamlandi", "Tamamlandi"},
    {"Yerinde Servis", {"Hepsi", "Yerinde Servis Olanlar", "Yerinde Servis Olmayanlar"}, "Ariza_Form.Yrn_Srv",
     "Yrn_Srv"},
};

// A missing key gives an empty text, so the empty row of a cancelled pick clears the box it is
// written to.
QString tsaText(const QVariantMap& row, const char* name) { return row.value(QLatin1String(name)).toString(); }

}  // namespace

TFormTeknik_Servis_Ara::TFormTeknik_Servis_Ara(const QString& islemTuru, QWidget* parent)
    : PickerDialog(parent), islemTuru_(islemTuru.isEmpty() ? Islem_Gelen_Ariza : islemTuru) {
  setObjectName(L("FormTeknik_Servis_Ara"));
  setWindowTitle(L("Teknik Servis Ara"));
  QueryTeknik_Servis.name = L("QueryTeknik_Servis");
  if (DataModule1) QueryTeknik_Servis.setConnection(&DataModule1->ADOZNT);
  // The controls must exist before the listener and the queries below: showPreview() writes to
  // LabelOnce, and the groups go into ComboBoxServis_Grubu.
  build();
  listener_ = QueryTeknik_Servis.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::Closed) showPreview();
  });
  // The service groups, read again for the list.
  guard([this] {
    Dataset& g = DataModule1->ADOQueryServis_Grubu;
    g.close();
    g.open();
    // The groups follow the "Hepsi" item that build() put first, so index 0 keeps meaning no
    // condition.
    for (g.first(); !g.eof(); g.next()) ComboBoxServis_Grubu->addItem(textOf(g, L("Servis_Grubu")));
    ComboBoxServis_Grubu->setCurrentIndex(0);
  });
  // Every form of the kind at first.
  guard([this] {
    // A default filter has no texts, no dates and all states 0, so the statement keeps only the
    // customer join and the kind.
    TeknikServisAraFiltre hepsi;
    hepsi.islemTuru = islemTuru_;
    QVariantHash params;
    QueryTeknik_Servis.close();
    QueryTeknik_Servis.setSql(statement(hepsi, &params));
    for (auto it = params.cbegin(); it != params.cend(); ++it) QueryTeknik_Servis.setParam(it.key(), it.value());
    QueryTeknik_Servis.open();
  });
}

TFormTeknik_Servis_Ara::~TFormTeknik_Servis_Ara() {
  closeLists();
  // The listener goes before the dataset is closed, so the Closed event no longer reaches
  // showPreview() while the window is being torn down.
  QueryTeknik_Servis.removeListener(listener_);
  // The dataset is a member and is destroyed before the base class deletes the child widgets; the
  // grid would otherwise outlive the data it points to.
  dxDBGrid1->setDataset(nullptr);
  QueryTeknik_Servis.close();
}

void TFormTeknik_Servis_Ara::build() {
  setFixedSize(1100, 600);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  auto* box = new QGroupBox(this);
  box->setObjectName(L("GroupBox1"));
  auto* grid = new QGridLayout(box);
  // Takes the member pointer by reference, so it creates the box and stores it in one call; a
  // width of 0 leaves the width to the layout.
  const auto lineEdit = [this](QLineEdit*& e, const char* name, bool readOnly, int width) {
    e = new QLineEdit(this);
    e->setObjectName(L(name));
    e->setReadOnly(readOnly);
    if (width > 0) e->setFixedWidth(width);
  };

  // Customer: code and name, with its picker.
  lineEdit(EditCari_Kod, "EditCari_Kod", false, 110);
  lineEdit(EditCari_Ad, "EditCari_Ad", true, 0);
  // The name only shows what was picked: Tab passes over it, but a click still lets its text be
  // selected and copied.
  EditCari_Ad->setFocusPolicy(Qt::ClickFocus);
  SpeedButtonCari = speedButton(this, "SpeedButtonCari", L("..."), L("Cari Kod"));
  grid->addWidget(namedLabel(this, "Label1", L("Cari Kod")), 0, 0);
  grid->addWidget(EditCari_Kod, 0, 1);
  grid->addWidget(SpeedButtonCari, 0, 2);
  grid->addWidget(EditCari_Ad, 0, 3, 1, 3);

  // Service group.
  ComboBoxServis_Grubu = new QComboBox(this);
  ComboBoxServis_Grubu->setObjectName(L("ComboBoxServis_Grubu"));
  ComboBoxServis_Grubu->addItem(L(kTsaHepsi));
  grid->addWidget(namedLabel(this, "Label2", L("Servis Grubu")), 1, 0);
  grid->addWidget(ComboBoxServis_Grubu, 1, 1, 1, 3);

  // Dates.
  CheckBoxTarih = new QCheckBox(L("Tarih"), this);
  CheckBoxTarih->setObjectName(L("CheckBoxTarih"));
  DateEdit1 = dateEdit(this, "DateEdit1");
  DateEdit2 = dateEdit(this, "DateEdit2");
  // Both dates start as today but have no effect until the box is ticked.
  DateEdit1->setDate(QDate::currentDate());
  DateEdit2->setDate(QDate::currentDate());
  auto* dates = new QHBoxLayout;
  dates->addWidget(DateEdit1);
  dates->addWidget(DateEdit2);
  dates->addStretch(1);
  grid->addWidget(CheckBoxTarih, 2, 0);
  grid->addLayout(dates, 2, 1, 1, 3);

  // The four states, on the right.
  QComboBox** durumlar[] = {&ComboBoxGaranti, &ComboBoxSozlesme, &ComboBoxIs_Durumu, &ComboBoxYerinde};
  // These names run parallel to durumlar and kTsaDurumlar; index i must mean the same state in all
  // of them.
  const char* const durumNames[] = {"ComboBoxGaranti", "ComboBoxSozlesme", "ComboBoxIs_Durumu", "ComboBoxYerinde"};
  const char* const labelNames[] = {"Label5", "Label6", "Label7", "Label8"};
  for (int i = 0; i < 4; ++i) {
    auto* c = new QComboBox(this);
    c->setObjectName(L(durumNames[i]));
    for (const char* item : kTsaDurumlar[i].items) c->addItem(L(item));
    *durumlar[i] = c;
    grid->addWidget(namedLabel(this, labelNames[i], L(kTsaDurumlar[i].caption)), i, 6);
    grid->addWidget(c, i, 7);
  }

  // Technician and service.
  lineEdit(EditPersonel_Kod, "EditPersonel_Kod", false, 110);
  lineEdit(EditPersonel_Ad, "EditPersonel_Ad", true, 0);
  EditPersonel_Ad->setFocusPolicy(Qt::ClickFocus);
  SpeedButtonPersonel = speedButton(this, "SpeedButtonPersonel", L("..."), L("Personel"));
  grid->addWidget(namedLabel(this, "Label3", L("Personel")), 3, 0);
  grid->addWidget(EditPersonel_Kod, 3, 1);
  grid->addWidget(SpeedButtonPersonel, 3, 2);
  grid->addWidget(EditPersonel_Ad, 3, 3, 1, 3);
  lineEdit(EditServis, "EditServis", false, 0);
  SpeedButtonServis = speedButton(this, "SpeedButtonServis", L("..."), L("Teknik Servis"));
  grid->addWidget(namedLabel(this, "Label4", L("Teknik Servis")), 4, 0);
  grid->addWidget(EditServis, 4, 1, 1, 3);
  grid->addWidget(SpeedButtonServis, 4, 4);
  grid->setColumnStretch(3, 1);
  outer->addWidget(box);

  auto* commands = new QHBoxLayout;
  BitBtnFilitre = namedButton(this, "BitBtnFilitre", L("Filitre Et"), ButtonFocus::Takes);
  BitBtnDetay = namedButton(this, "BitBtnDetay", L("Detay Göster (F3)"), ButtonFocus::Takes);
  commands->addWidget(BitBtnFilitre);
  commands->addWidget(BitBtnDetay);
  commands->addStretch(1);
  outer->addLayout(commands);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const QString fiyat = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  QVector<GridColumn> columns = {
      dxDBGrid1->makeColumn(L("Car_Kod"), L("Cari Kod"), 75),
      dxDBGrid1->makeColumn(L("Ad"), L("Ad"), 120),
      dxDBGrid1->makeColumn(L("Servis_Grubu"), L("Servis Grubu"), 120),
      dxDBGrid1->makeColumn(L("Tarih"), L("Tarih"), 115),
      dxDBGrid1->makeColumn(L("Ariza_Form_No"), L("Form No"), 75),
      dxDBGrid1->makeColumn(L("Teknik_Servis_Bedeli"), L("Servis Bedeli"), 115),
      dxDBGrid1->makeColumn(L("Teknik_Servis_Dov"), L("Döviz"), 55),
      dxDBGrid1->makeColumn(L("Yrn_Srv"), L("Yerinde Servis"), 125),
      dxDBGrid1->makeColumn(L("Sozlesmeli"), L("Sözleşmeli"), 95),
      dxDBGrid1->makeColumn(L("Garantili"), L("Uyarı"), 55),
      dxDBGrid1->makeColumn(L("Tamamlandi"), L("Tamamlandı"), 110),
  };
  // The columns are addressed by position: 3 is Tarih, 4 Ariza_Form_No, 5 Teknik_Servis_Bedeli,
  // and 7 to 10 are the four flags shown as check boxes. A column inserted above shifts these
  // numbers.
  columns[3].displayFormat = L("dd.mm.yyyy");
  columns[4].displayFormat = L("0");
  columns[5].displayFormat = fiyat;
  for (int i = 7; i < columns.size(); ++i) columns[i].checkBox = true;
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setListColors();
  dxDBGrid1->setDataset(&QueryTeknik_Servis);
  outer->addWidget(dxDBGrid1, 1);
  setList(dxDBGrid1);
  // The note before service of the current row, as the list's preview.
  LabelOnce = namedLabel(this, "LabelOnce", QString());
  LabelOnce->setWordWrap(true);
  LabelOnce->setMinimumHeight(34);
  LabelOnce->setFrameShape(QFrame::StyledPanel);
  outer->addWidget(LabelOnce);
  addOkCancel(outer);

  connectGuarded(SpeedButtonCari, &QToolButton::clicked, this, [this] { Cari_Sec(); });
  connectGuarded(SpeedButtonPersonel, &QToolButton::clicked, this, [this] { Personel_Sec(); });
  connectGuarded(SpeedButtonServis, &QToolButton::clicked, this, [this] { Servis_Sec(); });
  connectGuarded(BitBtnFilitre, &QPushButton::clicked, this, [this] { Filitre_Et(); });
  connectGuarded(BitBtnDetay, &QPushButton::clicked, this, [this] { Detay_Goster(); });
}

// ---------------------------------------------------------------------------
// The search

QString TFormTeknik_Servis_Ara::statement(const TeknikServisAraFiltre& f, QVariantHash* params) {
  // Kayit_no and Arizasi_Onc have no grid column but are needed: Detay_Goster() opens the services
  // by the first, and showPreview() shows the second. Each condition below adds its placeholder
  // and its value together, so the text and params always match.
  QString sql = L(
      "Select Ariza_Form.Kayit_no, Ariza_Form.Car_Kod, Ariza_Form.Tarih, Ariza_Form.Servis_Ucr,"
      " Ariza_Form.Teknik_Servis_Bedeli, Ariza_Form.Garantili, Ariza_Form.Sozlesmeli, Ariza_Form.Teknik_Servis_Dov,"
      " Ariza_Form.Tamamlandi, Cari_Kod.Ad As Ad, Cari_Kod.Soyad As Soyad, Ariza_Form.Arizasi_Onc,"
      " Ariza_Form.Yrn_Srv, Ariza_Form.Servis_Grubu, Ariza_Form.Ariza_Form_No"
      " From Ariza_Form, Cari_Kod"
      " Where Cari_Kod.Cari_Kod=Ariza_Form.Car_Kod and Ariza_Form.Islem_Turu=:Islem_Turu");
  params->insert(L("Islem_Turu"), f.islemTuru.isEmpty() ? Islem_Gelen_Ariza : f.islemTuru);
  if (!f.cariKod.isEmpty()) {
    sql += L(" and Ariza_Form.Car_Kod=:Car_Kod");
    params->insert(L("Car_Kod"), f.cariKod);
  }
  if (!f.servisGrubu.isEmpty() && f.servisGrubu != L(kTsaHepsi)) {
    sql += L(" and Ariza_Form.Servis_Grubu=:Servis_Grubu");
    params->insert(L("Servis_Grubu"), f.servisGrubu);
  }
  if (f.tarih) {
    // Both days whole: from the first day's start to the start of the day
    // after the second.
    sql += L(" and Ariza_Form.Tarih>=:Tarih1 and Ariza_Form.Tarih<:Tarih2");
    params->insert(L("Tarih1"), QDateTime(f.tarih1, QTime(0, 0)));
    // From 1 March to 3 March gives Tarih >= 1 March 00:00 and < 4 March 00:00, so a form of 3
    // March 18:45 is found. A second date two days before the first gives a range that matches
    // nothing.
    params->insert(L("Tarih2"), QDateTime(f.tarih2.addDays(1), QTime(0, 0)));
  }
  const int durumlar[] = {f.garanti, f.sozlesme, f.isDurumu, f.yerinde};
  for (int i = 0; i < 4; ++i) {
    // Skips 0, the first item, and also -1, which a combo box returns when nothing is selected.
    if (durumlar[i] != 1 && durumlar[i] != 2) continue;
    // With isDurumu 2, for example, i is 2 and the text becomes " and
    // Ariza_Form.Tamamlandi=:Tamamlandi", bound to "False".
    sql += L(" and %1=:%2").arg(L(kTsaDurumlar[i].column), L(kTsaDurumlar[i].param));
    params->insert(L(kTsaDurumlar[i].param), durumlar[i] == 1 ? L("True") : L("False"));
  }
  if (!f.personel.isEmpty() || !f.servisAdi.isEmpty()) {
    // Technician and service name go into one subquery, so a single service row has to meet both.
    // A form with several matching rows is still listed once, where a join would repeat it.
    sql += L(" and Ariza_Form.Kayit_no in (Select Islem_No From Teknik_Servis Where Teknik_Servis.Durum=:Durum");
    params->insert(L("Durum"), L("True"));
    if (!f.personel.isEmpty()) {
      sql += L(" and Teknik_Servis.Personel_No=:Personel_No");
      params->insert(L("Personel_No"), f.personel);
    }
    if (!f.servisAdi.isEmpty()) {
      sql += L(" and Teknik_Servis.Servis_Adi like :Servis_Adi escape '!'");
      // The leading "%" lets the text begin anywhere in the name; the escape clause makes "!" the
      // mark before a wildcard that is meant literally.
      params->insert(L("Servis_Adi"), QString(L("%") + Dialect::likePrefix(f.servisAdi)));
    }
    sql += L(")");
  }
  // The order is added last, after the subquery has been closed, since it belongs to the outer
  // select.
  return sql + L(" Order By Ariza_Form.Kayit_no");
}

// Codes and service name are trimmed, so a box holding only spaces adds no condition. The state
// indexes are passed on unchanged, as statement() reads 0, 1 and 2 the way the lists are ordered.
TeknikServisAraFiltre TFormTeknik_Servis_Ara::filtre() const {
  TeknikServisAraFiltre f;
  f.islemTuru = islemTuru_;
  f.cariKod = EditCari_Kod->text().trimmed();
  // Index 0 is "Hepsi" and -1 means no selection; both give an empty group.
  f.servisGrubu = ComboBoxServis_Grubu->currentIndex() <= 0 ? QString() : ComboBoxServis_Grubu->currentText();
  f.tarih = CheckBoxTarih->isChecked();
  f.tarih1 = DateEdit1->date();
  f.tarih2 = DateEdit2->date();
  f.garanti = ComboBoxGaranti->currentIndex();
  f.sozlesme = ComboBoxSozlesme->currentIndex();
  f.isDurumu = ComboBoxIs_Durumu->currentIndex();
  f.yerinde = ComboBoxYerinde->currentIndex();
  f.personel = EditPersonel_Kod->text().trimmed();
  f.servisAdi = EditServis->text().trimmed();
  return f;
}

void TFormTeknik_Servis_Ara::Filitre_Et() {
  const TeknikServisAraFiltre f = filtre();
  // Leaves before anything is closed, so an incomplete date keeps the previous result on the
  // screen. With the box unticked the dates are not looked at.
  if (f.tarih && (!f.tarih1.isValid() || !f.tarih2.isValid())) return;
  QVariantHash params;
  const QString sql = statement(f, &params);
  QueryTeknik_Servis.close();
  QueryTeknik_Servis.setSql(sql);
  for (auto it = params.cbegin(); it != params.cend(); ++it) QueryTeknik_Servis.setParam(it.key(), it.value());
  QueryTeknik_Servis.open();
}

QVariant TFormTeknik_Servis_Ara::chosen() const { return rowOf(QueryTeknik_Servis); }

void TFormTeknik_Servis_Ara::showPreview() {
  // A closed or empty result clears the note, so the text of an earlier row does not linger.
  const bool row = QueryTeknik_Servis.active() && !QueryTeknik_Servis.isEmpty();
  LabelOnce->setText(row ? textOf(QueryTeknik_Servis, L("Arizasi_Onc")) : QString());
}

// ---------------------------------------------------------------------------
// The pickers

void TFormTeknik_Servis_Ara::Cari_Sec() {
  WindowRequest r{L("TFormMusAra")};
  r.owner = this;
  r.askedBy = L("Cari Kod");
  const QVariantMap row = windows::pickRow(r);
  EditCari_Kod->setText(tsaText(row, "Cari_Kod"));
  // The test for an empty row keeps a cancelled pick from leaving a lone space between two missing
  // names. filtre() reads the code box only; this one is for display.
  EditCari_Ad->setText(row.isEmpty() ? QString() : tsaText(row, "Ad") + L(" ") + tsaText(row, "Soyad"));
}

void TFormTeknik_Servis_Ara::Personel_Sec() {
  WindowRequest r{L("TFormPersonelAra")};
  r.owner = this;
  r.askedBy = L("Personel");
  const QVariantMap row = windows::pickRow(r);
  EditPersonel_Kod->setText(tsaText(row, "Eleman_Kodu"));
  // As with the customer, an empty row must give an empty text and not the separating space.
  EditPersonel_Ad->setText(row.isEmpty() ? QString()
                                         : tsaText(row, "Eleman_Adi") + L(" ") + tsaText(row, "Eleman_Soyadi"));
}

// The service fees, ordered by their code, in the one-column picker.
void TFormTeknik_Servis_Ara::Servis_Sec() {
  Dataset& fees = DataModule1->TableServis_Bedelleri;
  // The fee dataset is shared through DataModule1; while a row of it is being edited the picker
  // does not open, because the close below would interrupt that edit.
  if (fees.editing()) return;
  fees.close();
  fees.setSql(L("Select * From Servis_Bedelleri Order By Servis_Adi"));
  fees.open();
  // The price format is applied after opening, to the fields of the statement just set, and only
  // when that column is there.
  if (Field* f = fees.findField(L("Servis_Ucreti")))
    f->displayFormat = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  WindowRequest r = listPickerRequest(fees, L("Servis_Aciklama"), L("Teknik Servis"), L("Teknik Servis"), this);
  QVariant choice;
  // Cancelling keeps the service name already typed, unlike the customer and staff pickers, which
  // empty their boxes.
  if (windows::exec(r, &choice) == QDialog::Accepted) EditServis->setText(choice.toString());
}

// ---------------------------------------------------------------------------
// The services list

QWidget* TFormTeknik_Servis_Ara::Detay_Goster() {
  if (!QueryTeknik_Servis.active() || QueryTeknik_Servis.isEmpty()) return nullptr;
  const qint64 kayitNo = valueOf(QueryTeknik_Servis, L("Kayit_no")).toLongLong();
  WindowRequest r{L("TFormServis_Hizmetleri")};
  // The search is the owner, which is how closeLists() can later find the list among its direct
  // children.
  r.owner = this;
  r.key = kayitNo;
  r.showing = Showing::Separate;
  r.askedBy = L("Detay Göster");
  QWidget* list = windows::open(r);
  // Only the newest list is remembered; a failed opening keeps the earlier one. lastList_ is a
  // QPointer and turns null by itself when the list is deleted.
  if (list) lastList_ = list;
  return list;
}

void TFormTeknik_Servis_Ara::closeLists() {
  // done() and the destructor both come here; the second call must do nothing, since the lists
  // have been dealt with.
  if (listsClosed_) return;
  listsClosed_ = true;
  if (lastList_) lastList_->close();
  // The lists opened before outlive the search: they go to the window of
  // its owner (the main window for a repair window inside it).
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  for (auto* list : findChildren<TFormServis_Hizmetleri*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The last list has just been closed and hidden ones are of no more use; both stay children
    // and are deleted with the search.
    if (list == lastList_ || !list->isVisible()) continue;
    // setParent() hides a widget and moves it, and without the flags it would turn the window into
    // a plain child embedded in the owner. Flags and position are therefore kept, and the list is
    // shown again.
    const Qt::WindowFlags flags = list->windowFlags();
    const QPoint at = list->pos();
    list->setParent(owner, flags);
    list->move(at);
    list->show();
  }
}

void TFormTeknik_Servis_Ara::done(int result) {
  // QDialog's accept and reject both pass through done(), so OK and cancel hand over the lists
  // alike, before the dialog itself ends.
  closeLists();
  PickerDialog::done(result);
}

bool TFormTeknik_Servis_Ara::keyOfDialog(QKeyEvent* event, QWidget* focus) {
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const bool f3 = event->key() == Qt::Key_F3;
  // Space counts only while the focus is in the list, so it can still be typed in the text boxes
  // and still ticks the date box.
  const bool space = event->key() == Qt::Key_Space && list() &&
                     (focus == list()->view() || list()->view()->isAncestorOf(focus));
  if (!f3 && !space) return false;
  // The key is claimed for other event types too, but only the press opens a list, so one press
  // does not open several.
  if (event->type() == QEvent::KeyPress) guard([this] { Detay_Goster(); });
  return true;
}

// Has to run before either window is asked for by name, Detay_Goster() included.
void registerTeknik_Servis_AraWindows() {
  // The repair search, modal over its opener; request.kind: the forms'
  // kind ("Gelen Ariza" when empty).
  windows::registerWindow(L("TFormTeknik_Servis_Ara"), [](const WindowRequest& request) -> QWidget* {
    // Without an owner the main window becomes the parent.
    auto* search = new TFormTeknik_Servis_Ara(request.kind, request.owner ? request.owner : MainFrame::instance());
    if (!request.caption.isEmpty()) search->setWindowTitle(request.caption);
    return search;
  });
  // The services of one form (request.key its Kayit_no), a new window for
  // each opening, on top of the others beside its owner.
  windows::registerWindow(L("TFormServis_Hizmetleri"), [](const WindowRequest& request) -> QWidget* {
    auto* list = new TFormServis_Hizmetleri(request.owner);
    guard([&] { list->Hizmetleri_Ac(request.key.toLongLong()); });
    return list;
  });
}
