/*
 * Swaps one serial number for another in the stock register, the movement rows and the repair
 * lines, and provides the dialog that asks for the new one. The window factory finds the repair
 * form through the request's owner and collects the line's data in a Seri_Degisim_Satiri. The
 * dialog hands a copy of it first to Seri_Degisim_Kontrol, which only reads and throws on refusal,
 * then, after the question, to Seri_Degistir, which writes. The checks must come first, because
 * the exchange itself repeats only the in-stock test. Both take saglayicidan to choose their
 * branch and must get the same value.
 */
#include "service/Seri_Degisim.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Formu.h"
#include "service/Ariza_Penceresi.h"
#include "service/ServiceUnits.h"

namespace {

// The register's Durum holds these words as text: "True" for a unit in stock, "False" for one
// sold. The setting is compared with the same spelling, case included.
const QString kSdTrue = QStringLiteral("True");
const QString kSdFalse = QStringLiteral("False");

// The newer serial scheme (Seri_No_Yeni movements) is in use.
bool sdYeniSema() { return setting(QStringLiteral("Seri_no_Yeni")) == kSdTrue; }

// Expects a Select Count(*) statement. A null result converts to 0 and so reads as "not there".
bool sdVar(Connection& c, const QString& sql, const SqlParams& params) {
  return c.scalar(sql, params).toLongLong() > 0;
}

}  // namespace

// A key present in request.extra wins even when its value is empty; only a missing one falls back
// to the form's datasets.
Seri_Degisim_Satiri seriDegisimSatiri(Ariza_Formu& form, const WindowRequest& request) {
  Dataset& h = form.TableAriza_Form;
  Dataset& a = form.TableAriza_Alt;
  // Without a current line the fallbacks become empty texts and 0, and no field is read from a
  // closed or empty dataset.
  const bool satir = a.active() && !a.isEmpty();
  const auto text = [&](const char* name, Dataset& from, bool has) {
    const QString key = QString::fromUtf8(name);
    if (request.extra.contains(key)) return request.extra.value(key).toString();
    return has ? textOf(from, key) : QString();
  };
  Seri_Degisim_Satiri s;
  s.satirKayitNo = request.key.isValid() && !request.key.isNull()
                       ? request.key.toLongLong()
                       : (satir ? valueOf(a, QStringLiteral("Kayit_no")).toLongLong() : 0);
  s.formKayitNo = request.extra.contains(QStringLiteral("Sira_No"))
                      ? request.extra.value(QStringLiteral("Sira_No")).toLongLong()
                      : form.kayitNo();
  s.malKodu = text("Mal_Kodu", a, satir);
  s.malAdi = text("Mal_Adi", a, satir);
  s.seriNo = text("Seri_No", a, satir);
  // The header gets its own test, as it can have a row while the form has no lines.
  s.carKod = text("Car_Kod", h, h.active() && !h.isEmpty());
  return s;
}

// Returning normally is the permission; every refusal is a throw. The own-stock tests go from wide
// to narrow (serial, serial of this item, serial of this item in stock), so that each failure gets
// its own message.
void Seri_Degisim_Kontrol(Connection& c, const Seri_Degisim_Satiri& satir, const QString& yeniSeri, bool saglayicidan) {
  const SqlParams y{{QStringLiteral("Barkod"), yeniSeri}};
  const bool kayitli = sdVar(c, QStringLiteral("Select Count(*) From Barkod Where Barkod=:Barkod"), y);
  if (saglayicidan) {
    // The supplier's unit is a new one: a serial any record knows is used.
    const bool hareketli =
        sdYeniSema() && sdVar(c, QStringLiteral("Select Count(*) From Seri_No_Yeni Where Seri_No_Yeni=:Barkod"), y);
    // Without the newer scheme hareketli stays false, as the && skips its query, and the register
    // alone decides.
    if (kayitli || hareketli) throw UserError(L("Belirtilen Seri Numarası Daha Önce Kullanılmıştır...!"), L("Seri No"));
    return;
  }
  // A unit from own stock: one of this item, in stock.
  if (!kayitli) throw UserError(L(" Seri Numarasına Rastlanamadı...!"), L("Olmayan Stok"));
  // Example: a serial registered under item A and typed for a line of item B passes the test
  // above, counts 0 here and is refused as another item's.
  const SqlParams yk{{QStringLiteral("Barkod"), yeniSeri}, {QStringLiteral("Stok_Kodu"), satir.malKodu}};
  if (!sdVar(c, QStringLiteral("Select Count(*) From Barkod Where Barkod=:Barkod and Stok_Kodu=:Stok_Kodu"), yk))
    throw UserError(L("Belirtilen Seri Nosu Daha Önce Farklı Bir Mal İçin Kullanılmıştır...!"), L("Seri No"));
  SqlParams stokta = yk;
  stokta << qMakePair(QStringLiteral("Durum"), QVariant(kSdTrue));
  if (!sdVar(c,
             QStringLiteral("Select Count(*) From Barkod Where Barkod=:Barkod and Stok_Kodu=:Stok_Kodu and "
                            "Durum=:Durum"),
             stokta))
    throw UserError(QString(yeniSeri + L(" Seri Numaralı Mal Stokta Kalmadı...!")), L("Seri No"));
  // The faulty unit goes back into stock: one there already was exchanged
  // before (or never left), and no unit is sold for it again.
  const SqlParams ek{{QStringLiteral("Barkod"), satir.seriNo},
                     {QStringLiteral("Stok_Kodu"), satir.malKodu},
                     {QStringLiteral("Durum"), kSdTrue}};
  // Only a row in stock refuses, so a faulty serial that is sold or has no register row counts 0
  // and passes. Typing the faulty serial itself as the new one ends here at the latest: if it
  // passed the stock test above, it is counted again now.
  if (sdVar(c,
            QStringLiteral("Select Count(*) From Barkod Where Barkod=:Barkod and Stok_Kodu=:Stok_Kodu and "
                           "Durum=:Durum"),
            ek))
    throw UserError(QString(satir.seriNo + L(" Seri Numaralı Mal Zaten Stokta...!")), L("Seri No"));
}

// Expects Seri_Degisim_Kontrol to have passed for the same arguments. All writes lie between the
// opening of the transaction and the commit at the end, so an exception on the way leaves none of
// them.
void Seri_Degistir(Ariza_Formu& form, const Seri_Degisim_Satiri& satir, const QString& yeniSeri, bool saglayicidan) {
  Connection& c = form.connection();
  Transaction t(c);
  const QString& K = satir.malKodu;
  const QString& E = satir.seriNo;
  // A unit from own stock keeps the register's spelling of its serial
  // (serials compare without regard to case).
  QString Y = yeniSeri;
  if (!saglayicidan) {
    // Typing "ab12" for a unit registered as "AB12" makes Y "AB12", so movement rows, repair note
    // and register agree. Without a match the typed text stays.
    const QVariant kayitli = c.scalar(QStringLiteral("Select Barkod From Barkod Where Barkod=:Y and Stok_Kodu=:K"),
                                      {{QStringLiteral("Y"), yeniSeri}, {QStringLiteral("K"), K}});
    if (kayitli.isValid() && !kayitli.isNull()) Y = kayitli.toString();
  }

  // The movement rows of the unit take the new serial: every one when the
  // supplier replaced it, only the customer's when it came from own stock.
  SqlParams p{{QStringLiteral("Y"), Y}, {QStringLiteral("K"), K}, {QStringLiteral("E"), E}};
  // Bound only for own stock, because only those statements contain :C.
  if (!saglayicidan) p << qMakePair(QStringLiteral("C"), QVariant(satir.carKod));
  if (sdYeniSema()) {
    // This table is tied to the customer through the sale: a movement's Islem_No is matched with a
    // Satis_Alt line, whose Satis_Islem header carries Cari_Kod. Rows that belong to no sale line
    // of this account keep the old serial.
    QString sql = QStringLiteral("Update Seri_No_Yeni Set Seri_No_Yeni=:Y Where Urun_Kodu=:K and Seri_No_Yeni=:E");
    if (!saglayicidan)
      sql += QStringLiteral(
          " and Islem_No In (Select Satis_Alt.Kayit_No From Satis_Alt Inner Join Satis_Islem On "
          "Satis_Islem.Kayit_No=Satis_Alt.Islem_No Where Satis_Islem.Cari_Kod=:C)");
    c.exec(sql, p);
  } else {
    QString sql = QStringLiteral("Update Seri_No Set Seri_no=:Y Where Mal_Kodu=:K and Seri_no=:E");
    // The older table carries the account code itself, so no join is needed.
    if (!saglayicidan) sql += QStringLiteral(" and Cari_Kod=:C");
    c.exec(sql, p);
  }

  const SqlParams yke{{QStringLiteral("Y"), Y}, {QStringLiteral("K"), K}, {QStringLiteral("E"), E}};
  if (saglayicidan) {
    // The supplier's unit stands for the faulty one everywhere.
    c.exec(QStringLiteral("Update Barkod Set Barkod=:Y Where Stok_Kodu=:K and Barkod=:E"), yke);
    // Not limited to the line at hand: other repair forms with this item and serial change too.
    c.exec(QStringLiteral("Update Ariza_Alt Set Seri_No=:Y Where Mal_Kodu=:K and Seri_No=:E"), yke);
  } else {
    // The faulty unit's sale values, when the card and its register row exist.
    double fiyat = 0, tl = 0;
    QString kur = QStringLiteral("");
    const SqlParams ek{{QStringLiteral("E"), E}, {QStringLiteral("K"), K}};
    if (sdVar(c, QStringLiteral("Select Count(*) From Stok Where Mal_Kodu=:K"), {{QStringLiteral("K"), K}})) {
      QSqlQuery& q = c.run(
          QStringLiteral("Select Satis_Fiyat, Satis_TL, Satis_Kur From Barkod Where Stok_Kodu=:K and Barkod=:E"), ek);
      // Without a row the zeros and the empty currency set above go into the sale as they are.
      if (q.next()) {
        fiyat = q.value(0).toDouble();
        tl = q.value(1).toDouble();
        if (!q.value(2).isNull()) kur = q.value(2).toString();
      }
      // The query came from the connection, so its values are copied out before it is handed back.
      c.release(q);
    }
    const QVariant satis = c.scalar(QStringLiteral("Select Satis_Islem_No From Ariza_Alt Where Kayit_no=:n"),
                                    {{QStringLiteral("n"), satir.satirKayitNo}});
    // Read as a double and rounded to a whole number, so 1250.0 becomes 1250. A missing line or a
    // null gives 0, the number a returned unit carries as well.
    const qint64 numara = satis.isNull() ? 0 : qRound64(satis.toDouble());
    // The new unit is sold in the faulty one's place; only a unit still in
    // stock can be, and only then does the faulty one return.
    const int satilan = c.exec(QStringLiteral("Update Barkod Set Satis_Fiyat=:P, Durum=:Satildi, Satis_Kur=:R, "
                                              "Satis_TL=:T, Satis_Numara=:N Where Barkod=:Y and Stok_Kodu=:K and "
                                              "Durum=:Stokta"),
                               {{QStringLiteral("P"), fiyat},
                                {QStringLiteral("Satildi"), kSdFalse},
                                {QStringLiteral("R"), kur},
                                {QStringLiteral("T"), tl},
                                {QStringLiteral("N"), numara},
                                {QStringLiteral("Y"), Y},
                                {QStringLiteral("K"), K},
                                {QStringLiteral("Stokta"), kSdTrue}});
    // The stock condition is part of the update, so the unit is tested again at the moment of
    // writing. One sold while the question was open matches no row, satilan is 0, and the throw
    // leaves before the commit.
    if (satilan == 0) throw UserError(QString(Y + L(" Seri Numaralı Mal Stokta Kalmadı...!")), L("Seri No"));
    // Must follow the reading of the sale values, since it clears them. With a price of 500 and
    // sale number 1250, the new unit's row now holds both and the faulty one's goes back to 0.
    c.exec(QStringLiteral("Update Barkod Set Satis_Fiyat=0, Durum=:Stokta, Satis_Kur=:Bos, Satis_TL=0, "
                          "Satis_Numara=0 Where Barkod=:E and Stok_Kodu=:K"),
           {{QStringLiteral("Stokta"), kSdTrue},
            {QStringLiteral("Bos"), QStringLiteral("")},
            {QStringLiteral("E"), E},
            {QStringLiteral("K"), K}});
  }

  // The note on the repair line, through the form's line so its rules run:
  // the form read again (the serial of its lines may have changed), then
  // its header and line found by their numbers.
  Dataset& h = form.TableAriza_Form;
  Dataset& a = form.TableAriza_Alt;
  if (h.active()) h.requery();
  // Each condition guards the next: the header opened, its lines active, the line found. If one
  // fails, only the note is skipped and the serial changes are still committed.
  if (form.Kayit_Ac(satir.formKayitNo) && a.active() && a.locate(QStringLiteral("Kayit_no"), satir.satirKayitNo)) {
    EditScope line(a);
    a.field(QStringLiteral("Aciklama"))
        .setValue(QString(E + L(" Seri Numaralı Ürün ") + Y + L(" Ürünüyle Değiştirildi")));
    line.post();
  }
  t.commit();
}

// Keeps a reference to the form, which must outlive the dialog, but its own copy of the line.
TFormSeri_Degisim::TFormSeri_Degisim(Ariza_Formu& form, const Seri_Degisim_Satiri& satir, QWidget* parent)
    : QDialog(parent), form_(form), satir_(satir) {
  setObjectName(L("FormSeri_Degisim"));
  setWindowTitle(L("Yeni Seri Numaralı Ürünle Değişim"));
  setFixedSize(540, 230);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The values can be selected with the mouse, so a code or serial can be copied out.
  const auto value = [this](const char* name, const QString& text, const char* colour) {
    QLabel* l = namedLabel(this, name, text);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(QLatin1String(colour)));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  LabelStok_Kodu = value("LabelStok_Kodu", satir.malKodu, "blue");
  LabelStok_Adi = value("LabelStok_Adi", satir.malAdi, "blue");
  LabelSeri_No = value("LabelSeri_No", satir.seriNo, "red");
  // Carries the account code for BitBtn1Click, which reads it back from here.
  LabelCari_Kod = namedLabel(this, "LabelCari_Kod", satir.carKod);
  LabelCari_Kod->hide();
  grid->addWidget(namedLabel(this, "Label1", L("Stok Kodu")), 0, 0);
  grid->addWidget(LabelStok_Kodu, 0, 1);
  grid->addWidget(namedLabel(this, "Label2", L("Stok Adı")), 1, 0);
  grid->addWidget(LabelStok_Adi, 1, 1);
  grid->addWidget(namedLabel(this, "Label3", L("Seri Numarası")), 2, 0);
  grid->addWidget(LabelSeri_No, 2, 1);
  grid->addWidget(namedLabel(this, "Label4", L("Yeni Seri Numarası")), 3, 0);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setMaxLength(150);
  grid->addWidget(Edit1, 3, 1);
  CheckBox1 = new QCheckBox(L("Alınan Firmadan Ürünü Değiştirildi"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  grid->addWidget(CheckBox1, 4, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BitBtn1 = namedButton(this, "BitBtn1", L("Ürün Değiştir"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"), ButtonFocus::Takes);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  // The click can throw UserError from the checks and from the exchange. Qt does not support
  // exceptions leaving a slot, hence the guarded connection.
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  Edit1->setFocus();
}

void TFormSeri_Degisim::BitBtn1Click() {
  const QString yeni = Edit1->text().trimmed();
  if (yeni.isEmpty()) return;
  const bool saglayicidan = CheckBox1->isChecked();
  // Each exchange reads the labels again.
  Seri_Degisim_Satiri satir = satir_;
  // Only these three come from the labels; the record numbers that find the repair line stay those
  // given at opening.
  satir.malKodu = LabelStok_Kodu->text();
  satir.seriNo = LabelSeri_No->text();
  satir.carKod = LabelCari_Kod->text();
  // Runs before the question, so the user is never asked to confirm a serial that is then refused.
  Seri_Degisim_Kontrol(form_.connection(), satir, yeni, saglayicidan);
  if (dialogs::question(L("Seri Numarasını Değiştirmek İstediğinize Eminisiniz...?"), L("Değişim")) !=
      dialogs::Answer::Yes)
    return;
  Seri_Degistir(form_, satir, yeni, saglayicidan);
}

// Handles Enter here because QDialog would press its default button instead of moving to the next
// control.
void TFormSeri_Degisim::keyPressEvent(QKeyEvent* event) {
  QWidget* focus = focusWidget();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter on the number pad arrives with KeypadModifier and counts as plain Enter; with Shift,
      // Ctrl or Alt the key goes on to QDialog.
      if (event->modifiers() & ~Qt::KeypadModifier) break;
      if (auto* b = qobject_cast<QPushButton*>(focus))
        b->click();
      else
        focusNextChild();
      return;
    case Qt::Key_Down: focusNextChild(); return;
    case Qt::Key_Up: focusPreviousChild(); return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

void registerSeri_DegisimWindows() {
  // The exchange of the current repair line's unit, over the window that
  // holds the open repair form.
  windows::registerWindow(L("TFormSeri_Degisim"), [](const WindowRequest& request) -> QWidget* {
    Ariza_Formu* form = arizaFormu(request.owner);
    if (!form) return nullptr;
    // The exchange reads the form again and edits its line, so nothing may be half typed when it
    // begins.
    if (form->TableAriza_Form.editing() || form->TableAriza_Alt.editing()) {
      dialogs::warning(L("Ürün Değişimi İçin Önce Arıza Kaydını Kaydediniz...!"), L("Ürün Değişimi"));
      return nullptr;
    }
    return new TFormSeri_Degisim(*form, seriDegisimSatiri(*form, request), request.owner);
  });
}
