/*
 * Builds the filter for a document list over Satis_Islem and its lines in Satis_Alt, joining the
 * limits its caller sends with what the user types in a dialog. Suzme_Olustur turns both into a
 * Where text, a map of bound values and an Order By text; the filter button stores these as the
 * "choice" property and also calls the owner's Detayli_Suzme if it has one. The dialog stays open
 * after filtering, so filtered_ remembers that a filter was run and decides the result on closing.
 * The typed texts are saved on the owner when filtering and when closing, and the constructor puts
 * them back the next time. Picker windows fill the code boxes and the read-only information boxes
 * beside them.
 */
#include "invoices/Detay_Arama.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/ArrowFocus.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// The dialog constructed last, or null. The constructor sets it and the destructor clears it.
TFormDetay_Arama* FormDetay_Arama = nullptr;

namespace {

// Name of the dynamic property on the owner that holds the kept texts; keep() and restore() must
// use the same one.
const char* const kKept = "Detay_Arama_Suzme";
const QString kBaslik = QStringLiteral("Detaylı Ara");

// The kept fields of a dialog opened without an owner.
QVariantMap& ownerlessKept() {
  // A function static lives as long as the process, so dialogs opened without an owner share one
  // set of texts: what one leaves, the next shows.
  static QVariantMap kept;
  return kept;
}

// The kinds of the search's kind edit: a list, or its text "'A','B'".
QStringList kindsOf(const QVariant& value) {
  // The text "'A','B'" is split at the comma into 'A' and 'B', and each part loses its quotes,
  // giving A and B. List entries get the same trimming but are not split, so a kind that itself
  // contains a comma has to come in a list.
  QStringList kinds;
  const QStringList raw = value.type() == QVariant::StringList || value.type() == QVariant::List
                              ? value.toStringList()
                              : value.toString().split(QLatin1Char(','));
  for (QString k : raw) {
    k = k.trimmed();
    // The length check keeps a lone quote mark, which both starts and ends with a quote, from
    // being taken for a quoted pair. Blank parts are dropped, so an empty value gives an empty
    // list and the search falls back to invoiceKinds().
    if (k.size() >= 2 && k.startsWith(QLatin1Char('\'')) && k.endsWith(QLatin1Char('\''))) k = k.mid(1, k.size() - 2);
    if (!k.isEmpty()) kinds << k;
  }
  return kinds;
}

// The invoice kinds the search lists when it names none: every invoice
// kind but the service invoices.
QStringList invoiceKinds() {
  QStringList kinds;
  for (const Islem_Turu_Kurali& k : islemTuruKurallari())
    if (k.fatura && !k.hizmet) kinds << k.islemTuru;
  return kinds;
}

// The header column a date kind of the search filters on; empty: none.
QString dateColumn(const QString& tarihTuru) {
  // The match is exact, including case. Only these fixed column names reach the SQL, not the
  // caller's text; with any other text the search has no date condition and both dates are
  // ignored.
  if (tarihTuru == QLatin1String("Tarih")) return QStringLiteral("Satis_Islem.Tarih");
  if (tarihTuru == QLatin1String("Fatura Tarihi")) return QStringLiteral("Satis_Islem.Fatura_Tarih");
  if (tarihTuru == QLatin1String("Sevk Tarihi")) return QStringLiteral("Satis_Islem.Sevk_Tarihi");
  return {};
}

// A number typed in the dialog or handed by the search; a text that is no
// number is refused naming it, the focus on its box when there is one.
double numberOf(const QString& text, QLineEdit* box) {
  // A null box means the number came from the caller's request, so there is no field to send the
  // user back to.
  if (const auto n = displayformat::parseNumber(text.trimmed())) return *n;
  if (box) box->setFocus();
  throw UserError(QStringLiteral("'%1' Geçerli Bir Sayı Değil...!").arg(text.trimmed()), kBaslik);
}

// The object name is more than a label: keep() and restore() use it as the key of the box's text,
// so names must be unique within the dialog. Read-only boxes refuse the focus, which keeps Tab
// from stopping on them.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  if (readOnly) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  return e;
}

}  // namespace

// A missing key gives an empty text, a null date or false, and Suzme_Olustur treats an empty text
// or false as no condition. The date kind is not trimmed, so it must match one of dateColumn's
// names exactly.
Detay_Arama_Istegi Detay_Arama_Istegi::fromExtra(const QVariantHash& extra) {
  Detay_Arama_Istegi i;
  i.islemTurleri = kindsOf(extra.value(QStringLiteral("Islem_Turleri")));
  i.cariKod = extra.value(QStringLiteral("Cari_Kod")).toString().trimmed();
  i.tarihTuru = extra.value(QStringLiteral("Tarih_Turu")).toString();
  i.tarih1 = extra.value(QStringLiteral("Tarih1")).toDate();
  i.tarih2 = extra.value(QStringLiteral("Tarih2")).toDate();
  i.faturalandi = extra.value(QStringLiteral("Faturalandi")).toString().trimmed();
  i.faturaNo1 = extra.value(QStringLiteral("Fatura_No1")).toString().trimmed();
  i.faturaNo2 = extra.value(QStringLiteral("Fatura_No2")).toString().trimmed();
  i.iptalleriGoster = extra.value(QStringLiteral("Iptalleri_Goster")).toBool();
  return i;
}

// Packs the same three parts that Detayli_Suzme receives as arguments, for a caller that reads the
// "choice" property instead.
QVariantMap Detay_Suzme::toChoice() const {
  return {{QStringLiteral("where"), where}, {QStringLiteral("params"), params}, {QStringLiteral("orderBy"), orderBy}};
}

// Without an owner the main frame becomes the Qt parent, but owner_ keeps the null it was given.
// This is what sends keep() and restore() to the ownerless store rather than to a property on the
// main frame.
TFormDetay_Arama::TFormDetay_Arama(const Detay_Arama_Istegi& istek, QWidget* owner)
    : QDialog(owner ? owner : MainFrame::instance()), istek_(istek), owner_(owner) {
  setObjectName(L("FormDetay_Arama"));
  setWindowTitle(kBaslik);
  // CustomizeWindowHint switches off the default window decorations, so just the title and the
  // close button asked for here remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The fields are created as children of the dialog; adding them to a group box's layout below
  // moves them under that box. The member pointers stay valid.
  Edit1 = box(this, "Edit1");
  Edit2 = box(this, "Edit2");
  Edit3 = upperCaseEdit(this, "Edit3");
  Edit4 = box(this, "Edit4", true);
  CheckBox1 = new QCheckBox(L("İptal Edilmiş İşlemleri Göster"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  Edit5 = upperCaseEdit(this, "Edit5");
  Edit6 = box(this, "Edit6", true);
  Edit7 = box(this, "Edit7");
  Edit8 = box(this, "Edit8", true);
  Edit9 = upperCaseEdit(this, "Edit9");
  Edit10 = upperCaseEdit(this, "Edit10");
  Edit11 = box(this, "Edit11");
  Edit12 = box(this, "Edit12");
  Edit13 = box(this, "Edit13");
  Edit14 = upperCaseEdit(this, "Edit14");
  Edit15 = box(this, "Edit15", true);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Ürün Ara (F5)"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L("…"), L("Personel Ara (F5)"));
  SpeedButton3 = speedButton(this, "SpeedButton3", L("…"), L("Kişi Ara (F5)"));
  SpeedButton4 = speedButton(this, "SpeedButton4", L("…"), L("Depo Ara (F5)"));
  SpeedButton5 = speedButton(this, "SpeedButton5", L("…"), L("Depo Ara (F5)"));
  SpeedButton6 = speedButton(this, "SpeedButton6", L("…"), L("Personel Ara (F5)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("Filitre Et (F11)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"));

  // Two groups side by side: the documents and their lines, then the
  // header's codes and people.
  auto* belge = new QGroupBox(this);
  belge->setObjectName(L("GroupBox1"));
  auto* g1 = new QGridLayout(belge);
  int r = 0;
  // Lays out a from/to range on one row: the boxes in columns 1 and 3, their optional picker
  // buttons in columns 2 and 4.
  const auto pair = [](QGridLayout* g, int row, QWidget* a, QWidget* b, QToolButton* ba = nullptr,
                       QToolButton* bb = nullptr) {
    g->addWidget(a, row, 1);
    if (ba) g->addWidget(ba, row, 2);
    g->addWidget(b, row, 3);
    if (bb) g->addWidget(bb, row, 4);
  };
  // Within a row, r is raised by the last widget placed. A widget added to a row must go in before
  // the call with r++, or it lands one row lower.
  g1->addWidget(namedLabel(belge, "Label1", L("Belge No")), r, 0);
  pair(g1, r++, Edit1, Edit2);
  g1->addWidget(namedLabel(belge, "Label2", L("Ürün Kodu")), r, 0);
  g1->addWidget(Edit3, r, 1);
  g1->addWidget(SpeedButton1, r++, 2);
  g1->addWidget(namedLabel(belge, "Label3", L("Ürün Bilgisi")), r, 0);
  g1->addWidget(Edit4, r++, 1, 1, 4);
  g1->addWidget(namedLabel(belge, "Label4", L("Depo")), r, 0);
  pair(g1, r++, Edit9, Edit10, SpeedButton4, SpeedButton5);
  g1->addWidget(namedLabel(belge, "Label5", L("Arşiv No")), r, 0);
  g1->addWidget(Edit13, r++, 1);
  g1->addWidget(CheckBox1, r++, 1, 1, 4);
  g1->setColumnStretch(1, 1);
  g1->setColumnStretch(3, 1);

  auto* kisi = new QGroupBox(this);
  kisi->setObjectName(L("GroupBox2"));
  auto* g2 = new QGridLayout(kisi);
  r = 0;
  g2->addWidget(namedLabel(kisi, "Label6", L("Personel No")), r, 0);
  g2->addWidget(Edit5, r, 1);
  g2->addWidget(SpeedButton2, r++, 2);
  g2->addWidget(namedLabel(kisi, "Label7", L("Pers. Bilgisi")), r, 0);
  g2->addWidget(Edit6, r++, 1, 1, 2);
  g2->addWidget(namedLabel(kisi, "Label8", L("Referans No")), r, 0);
  g2->addWidget(Edit7, r, 1);
  g2->addWidget(SpeedButton3, r++, 2);
  g2->addWidget(namedLabel(kisi, "Label9", L("Referans Bilg.")), r, 0);
  g2->addWidget(Edit8, r++, 1, 1, 2);
  g2->addWidget(namedLabel(kisi, "Label10", L("Satıcı Kodu")), r, 0);
  g2->addWidget(Edit14, r, 1);
  g2->addWidget(SpeedButton6, r++, 2);
  g2->addWidget(namedLabel(kisi, "Label11", L("Satıcı. Bilgisi")), r, 0);
  g2->addWidget(Edit15, r++, 1, 1, 2);
  g2->addWidget(namedLabel(kisi, "Label12", L("Özel Kod")), r, 0);
  // The two ends of the Ozel_Kod range share one grid cell through a nested layout, so they need
  // no extra columns.
  auto* ozel = new QHBoxLayout;
  ozel->addWidget(Edit11);
  ozel->addWidget(Edit12);
  g2->addLayout(ozel, r++, 1, 1, 2);
  g2->setColumnStretch(1, 1);

  auto* outer = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  groups->addWidget(belge, 1);
  groups->addWidget(kisi, 1);
  outer->addLayout(groups);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  outer->addLayout(buttons);

  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit5, Edit7, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14})
    e->setMinimumWidth(110);
  for (QLineEdit* e : {Edit4, Edit6, Edit8, Edit15}) e->setMinimumWidth(230);

  // The calls form a chain, each starting at the widget where the previous one ended; a new field
  // has to be linked in on both sides. The order follows the screen, not the creation order: the
  // warehouse range Edit9 and Edit10 comes right after the product code Edit3.
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit9);
  setTabOrder(Edit9, Edit10);
  setTabOrder(Edit10, Edit13);
  setTabOrder(Edit13, CheckBox1);
  setTabOrder(CheckBox1, Edit5);
  setTabOrder(Edit5, Edit7);
  setTabOrder(Edit7, Edit14);
  setTabOrder(Edit14, Edit11);
  setTabOrder(Edit11, Edit12);

  // The handlers run inside guard because they can throw, for instance the UserError of numberOf,
  // and an exception must not travel through Qt's signal delivery.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  // Closing after at least one filter run counts as accepted, since the filter button itself does
  // not close the dialog.
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(filtered_ ? Accepted : Rejected); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton2Click(); }); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton3Click(); }); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton4Click(); }); });
  connect(SpeedButton5, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton5Click(); }); });
  connect(SpeedButton6, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton6Click(); }); });

  // Has to come after all fields exist, because keptEdits() hands out their pointers and restore()
  // writes to every one of them.
  restore();
  moveFocusWithArrows(this);
  // Installed on the application, the filter sees key presses before the focused field does, but
  // also those of other windows; eventFilter has to sort these out.
  qApp->installEventFilter(this);
  FormDetay_Arama = this;
  Edit1->setFocus();
}

// A dialog created later may have taken over the global pointer, so it is cleared only while it
// still names this one.
TFormDetay_Arama::~TFormDetay_Arama() {
  qApp->removeEventFilter(this);
  if (FormDetay_Arama == this) FormDetay_Arama = nullptr;
}

// The one list that both keep() and restore() walk; a box left out of it is not remembered. The
// read-only information boxes are included so that names come back with their codes without a new
// lookup.
QList<QLineEdit*> TFormDetay_Arama::keptEdits() const {
  return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15};
}

// Texts are stored under the boxes' object names, the tick as "True" or "False". Storing them on
// the owner gives each owner window its own set, which disappears with it.
void TFormDetay_Arama::keep() const {
  QVariantMap kept;
  for (QLineEdit* e : keptEdits()) kept.insert(e->objectName(), e->text());
  kept.insert(CheckBox1->objectName(), CheckBox1->isChecked() ? L("True") : L("False"));
  if (owner_)
    owner_->setProperty(kKept, kept);
  else
    ownerlessKept() = kept;
}

// On the first opening there is no kept map, and the missing entries read as empty texts, so the
// boxes start empty and the tick off.
void TFormDetay_Arama::restore() {
  const QVariantMap kept = owner_ ? owner_->property(kKept).toMap() : ownerlessKept();
  for (QLineEdit* e : keptEdits()) e->setText(kept.value(e->objectName()).toString());
  CheckBox1->setChecked(kept.value(CheckBox1->objectName()).toString() == QLatin1String("True"));
}

// Escape and the window's close button also end here through QDialog::reject, so the texts are
// kept however the dialog is closed. Once a filter has run, even a reject returns Accepted, and
// the caller can take up the last "choice".
void TFormDetay_Arama::done(int result) {
  keep();
  QDialog::done(filtered_ ? Accepted : result);
}

// Conditions are collected as text with named placeholders, and the values go into s.params, so
// typed text does not become part of the SQL. Two kinds A and B, for example, give
// "Satis_Islem.Islem_Turu in (:Tur0,:Tur1)" with Tur0=A and Tur1=B. A placeholder name must be
// used for one value only, because a second insert under the same name would replace the first.
// Throws UserError when a number cannot be read.
Detay_Suzme TFormDetay_Arama::Suzme_Olustur() const {
  Detay_Suzme s;
  QStringList c;  // header conditions
  QStringList l;  // line conditions
  const auto bind = [&s](const QString& name, const QVariant& value) -> QString {
    s.params.insert(name, value);
    return QLatin1Char(':') + name;
  };
  const auto text = [](QLineEdit* e) -> QString { return e->text().trimmed(); };

  // Falls back to the invoice kinds when the caller names none, so that the in list is not left
  // empty.
  const QStringList kinds = istek_.islemTurleri.isEmpty() ? invoiceKinds() : istek_.islemTurleri;
  QStringList marks;
  for (int i = 0; i < kinds.size(); ++i) marks << bind(L("Tur%1").arg(i), kinds[i]);
  c << L("Satis_Islem.Islem_Turu in (") + marks.join(QLatin1Char(',')) + L(")");
  if (!istek_.cariKod.isEmpty()) c << L("Satis_Islem.Cari_Kod=") + bind(L("Cari_Kod"), istek_.cariKod);
  if (!text(Edit5).isEmpty()) c << L("Satis_Islem.Personel_No=") + bind(L("Personel"), text(Edit5));
  // The conditions in l end up in a single subquery, so one and the same line must meet them all:
  // a document with the product on one line and the warehouse on another is not found. Either end
  // of the warehouse range can be left empty, which leaves that side open.
  if (!text(Edit9).isEmpty()) l << L("Satis_Alt.Depo>=") + bind(L("Depo1"), text(Edit9));
  if (!text(Edit13).isEmpty()) l << L("Satis_Alt.Seri_No=") + bind(L("Seri_No"), text(Edit13));
  if (!text(Edit10).isEmpty()) l << L("Satis_Alt.Depo<=") + bind(L("Depo2"), text(Edit10));
  // With 5 March as both dates the condition is >= 5 March 00:00 and < 6 March 00:00, so a
  // document stamped 17:30 on the 5th is found. Comparing with <= 5 March would lose it.
  if (const QString column = dateColumn(istek_.tarihTuru); !column.isEmpty()) {
    // Whole days: from the first day's start to the end of the last.
    c << column + L(">=") + bind(L("Tarih1"), QDateTime(istek_.tarih1, QTime(0, 0))) + L(" and ") + column + L("<") +
             bind(L("Tarih2"), QDateTime(istek_.tarih2.addDays(1), QTime(0, 0)));
  }
  if (!istek_.faturalandi.isEmpty())
    c << L("Satis_Islem.Faturalandi=") + bind(L("Faturalandi"), istek_.faturalandi);
  // Invoice numbers are bound as numbers, whereas the Belge_No range further down is bound as
  // text.
  if (!istek_.faturaNo1.isEmpty())
    c << L("Satis_Islem.Fatura_No>=") + bind(L("Fatura_No1"), numberOf(istek_.faturaNo1, nullptr));
  if (!istek_.faturaNo2.isEmpty())
    c << L("Satis_Islem.Fatura_No<=") + bind(L("Fatura_No2"), numberOf(istek_.faturaNo2, nullptr));
  // The search's "İptalleride Göster" ticked lists the cancelled documents
  // only; unticked, cancelled and valid ones alike.
  if (istek_.iptalleriGoster) c << L("Satis_Islem.Kalan_Banka=") + bind(L("Kalan_Banka"), L("True"));
  // Passing the box lets numberOf put the focus back on it when the reference number cannot be
  // read.
  if (!text(Edit7).isEmpty())
    c << L("Satis_Islem.Referans_No=") + bind(L("Referans_No"), numberOf(text(Edit7), Edit7));
  if (!text(Edit14).isEmpty()) c << L("Satis_Islem.Satici_Kodu=") + bind(L("Satici_Kodu"), text(Edit14));
  if (!text(Edit11).isEmpty()) c << L("Satis_Islem.Ozel_Kod>=") + bind(L("Ozel_Kod1"), text(Edit11));
  if (!text(Edit12).isEmpty()) c << L("Satis_Islem.Ozel_Kod<=") + bind(L("Ozel_Kod2"), text(Edit12));
  if (!text(Edit1).isEmpty()) c << L("Satis_Islem.Belge_No>=") + bind(L("Belge_No1"), text(Edit1));
  if (!text(Edit2).isEmpty()) c << L("Satis_Islem.Belge_No<=") + bind(L("Belge_No2"), text(Edit2));
  if (!text(Edit3).isEmpty()) l << L("Satis_Alt.Mal_Kodu=") + bind(L("Mal_Kodu"), text(Edit3));
  // The line conditions reach the header through its lines.
  if (!l.isEmpty())
    c << L("Satis_Islem.Kayit_No in (Select Satis_Alt.Islem_No From Satis_Alt Where ") + l.join(L(" and ")) + L(")");
  // Limits the user to documents under their own staff number. It is added to the Edit5 condition
  // instead of replacing it, hence the separate placeholder: user P1 typing P2 asks for both at
  // once and gets no documents.
  if (Aktif_Islemleri_Gor == QLatin1String("False"))
    c << L("Satis_Islem.Personel_No=") + bind(L("Personel_No"), Aktif_Personel_Kodu);
  // The condition on kinds is added unconditionally, so c is not empty and "Where " is followed by
  // at least one condition.
  s.where = L("Where ") + c.join(L(" and "));
  s.orderBy = L("Order By ") + Dialect::orderKey(L("Satis_Islem.Fatura_Tarih")) + L(",") +
              Dialect::orderKey(L("Satis_Islem.Fatura_No"));
  return s;
}

void TFormDetay_Arama::BitBtn1Click() {
  // Built before anything is changed: if a number is refused here, the earlier choice, filtered_
  // and the owner's list stay as they were.
  const Detay_Suzme s = Suzme_Olustur();
  setProperty("choice", s.toChoice());
  filtered_ = true;
  keep();
  // The owner can be any widget, so the method is looked up by its signature at run time. It must
  // be a slot or invokable declared with exactly these parameter types, otherwise it is not called
  // and only "choice" carries the result. The direct call finishes before this handler returns.
  if (owner_ && owner_->metaObject()->indexOfMethod("Detayli_Suzme(QString,QVariantMap,QString)") >= 0)
    QMetaObject::invokeMethod(owner_, "Detayli_Suzme", Qt::DirectConnection, Q_ARG(QString, s.where),
                              Q_ARG(QVariantMap, s.params), Q_ARG(QString, s.orderBy));
}

// Product: its code and name; cancel empties both.
void TFormDetay_Arama::SpeedButton1Click() {
  StockPick p;
  p.owner = this;
  // The filter may be closed and freed while the pick runs.
  const QPointer<TFormDetay_Arama> self(this);
  // The pick may return several codes, of which the first is used.
  const QStringList codes = pickStock(p);
  // Nothing of this object may be touched before this check, since the boxes would be gone
  // together with the dialog.
  if (!self) return;
  const QString code = codes.isEmpty() ? QString() : codes.first();
  Edit3->setText(code);
  Edit4->setText(code.isEmpty() ? QString()
                                : DataModule1->ADOZNT
                                      .scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                              {{L("Mal_Kodu"), code}})
                                      .toString());
}

// Staff: the code, and first and last name joined by a blank; cancel
// empties the code and leaves a single blank in the information box.
void TFormDetay_Arama::pickStaff(QLineEdit* code, QLineEdit* info) {
  // Serves both staff fields: Edit5 with Edit6, and Edit14 with Edit15. The picker returns its
  // choice as a map, from which the code and the two names are read.
  WindowRequest r{L("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) {
    code->clear();
    info->setText(L(" "));
    return;
  }
  const QVariantMap eleman = chosen.toMap();
  code->setText(eleman.value(L("Eleman_Kodu")).toString());
  info->setText(eleman.value(L("Eleman_Adi")).toString() + L(" ") + eleman.value(L("Eleman_Soyadi")).toString());
}

void TFormDetay_Arama::SpeedButton2Click() { pickStaff(Edit5, Edit6); }
void TFormDetay_Arama::SpeedButton6Click() { pickStaff(Edit14, Edit15); }

// Reference person: the contact's Kayit_No and name; cancel empties both.
void TFormDetay_Arama::SpeedButton3Click() {
  WindowRequest r{L("TFormKisiAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  const QVariantMap kisi =
      windows::exec(r, &chosen) == QDialog::Accepted ? chosen.toMap() : QVariantMap();
  // A cancelled pick leaves the map empty, so this one test covers both a cancel and a contact
  // without a number.
  const QVariant kayitNo = kisi.value(L("Kayit_No"));
  if (!kayitNo.isValid() || kayitNo.isNull()) {
    Edit7->clear();
    Edit8->clear();
    return;
  }
  // Written as plain digits without grouping, since numberOf reads this text back when the filter
  // is built.
  Edit7->setText(QString::number(kayitNo.toLongLong()));
  Edit8->setText(kisi.value(L("Ad")).toString() + L(" ") + kisi.value(L("Soyad")).toString());
}

// Warehouse: the chosen warehouse into the box (and into alsoBox: the first
// button sets both ends of the range); cancel empties the box.
void TFormDetay_Arama::pickWarehouse(QLineEdit* target, QLineEdit* alsoBox) {
  QVariant chosen;
  const bool ok =
      windows::exec(deReAraRequest(DataModule2->TableDepo, L("Depo"), L("Depo Ara"), L("Depo"), this), &chosen) ==
      QDialog::Accepted;
  if (!ok) {
    target->clear();
    return;
  }
  // Picking warehouse 03 with the first button puts 03 in both boxes, so the filter asks for >= 03
  // and <= 03, that one warehouse. The second button then moves the upper end alone.
  target->setText(chosen.toString());
  if (alsoBox) alsoBox->setText(chosen.toString());
}

void TFormDetay_Arama::SpeedButton4Click() { pickWarehouse(Edit9, Edit10); }
void TFormDetay_Arama::SpeedButton5Click() { pickWarehouse(Edit10, nullptr); }

// F5 opens the picker of the focused field, F11 runs the filter, Enter
// moves on as Tab does.
bool TFormDetay_Arama::eventFilter(QObject* watched, QEvent* event) {
  // Receives events from the whole application; anything but a key press, or a key for which
  // focusedReceiver finds no widget, goes on to the normal handling.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_F5: {
      // Pairs each field with the click handler of its button, so F5 and the button do the same
      // thing. A new picker field needs an entry here as well as its connect in the constructor.
      const std::pair<QWidget*, void (TFormDetay_Arama::*)()> pickers[] = {
          {Edit5, &TFormDetay_Arama::SpeedButton2Click}, {Edit9, &TFormDetay_Arama::SpeedButton4Click},
          {Edit10, &TFormDetay_Arama::SpeedButton5Click}, {Edit3, &TFormDetay_Arama::SpeedButton1Click},
          {Edit14, &TFormDetay_Arama::SpeedButton6Click}, {Edit7, &TFormDetay_Arama::SpeedButton3Click}};
      // The handler is copied into the lambda under its own name because C++17 does not let a
      // lambda capture a structured binding directly.
      for (const auto& [box, pick] : pickers)
        if (focus == box) guard([this, pick = pick] { (this->*pick)(); });
      // F5 is used up even on a field without a picker.
      return true;
    }
    case Qt::Key_F11: guard([this] { BitBtn1Click(); }); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Only push buttons are let through; on the small picker buttons, which are QToolButtons,
      // Enter moves on like in a field.
      if (qobject_cast<QPushButton*>(focus)) return false;  // a focused button is pressed
      // Using up the key here also keeps QDialog from pressing its default button when Enter is
      // typed in a field.
      focusNextChild();
      return true;
    default: return QDialog::eventFilter(watched, event);
  }
}
