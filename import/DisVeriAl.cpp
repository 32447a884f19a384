#include "import/DisVeriAl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Passwords.h"
#include "data/StockCodeColumns.h"
#include "import/ImportSource.h"
#include "import/ImportUnits.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kDvaCaption = QStringLiteral("Dışardan Veri Al");
const QString kDvaConnectCaption = QStringLiteral("Veri Tabanı Bağlantısı");

// The server refused the login for its password (PostgreSQL's
// authentication failure, in the client library's or the server's words,
// English or Turkish), not for being down or lacking the database.
bool dvaPasswordRefused(const QString& message) {
  for (const char* sign : {"password authentication failed", "no password supplied", "28P01",
                           "parola doğrulaması başarısız", "şifre doğrulaması başarısız", "parola verilmedi"})
    if (message.contains(QString::fromUtf8(sign), Qt::CaseInsensitive)) return true;
  return false;
}

// The columns a pulled item brings along, spelt the same on both sides.
const char* const kDvaPulled[] = {"Mal_Kodu",
                                  "Mal_Adi",
                                  "Mal_Grubu",
                                  "Barkod",
                                  "Birim",
                                  "Otomatik_Uyg",
                                  "Kar",
                                  "Kar1",
                                  "Kar2",
                                  "Kar3",
                                  "Kdv_Orani",
                                  "Kdv_Orani2",
                                  "Kdv_Orani3",
                                  "Kdv_Orani4",
                                  "Kdv_Durum",
                                  "Kdv_Durum2",
                                  "Kdv_Durum3",
                                  "Kdv_Durum4",
                                  "Alis_Kdv_Durum1",
                                  "Alis_Kdv_Durum2",
                                  "Satis_Fiyat1",
                                  "Satis_Kur1",
                                  "Satis_Fiyat2",
                                  "Satis_Kur2",
                                  "Satis_Fiyat3",
                                  "Satis_Kur3",
                                  "Satis_Fiyat4",
                                  "Satis_Kur4",
                                  "Alis_Fiyat1",
                                  "Alis_Kur1",
                                  "Alinan_Firma",
                                  "Depo_Kodu",
                                  "Alis_Fiyat2",
                                  "Alis_Kur2",
                                  "Azami",
                                  "Kritik",
                                  "Reyon",
                                  "Renk",
                                  "Marka",
                                  "Model",
                                  "Ilk_Alis",
                                  "Once_Mal_Alis_Kur",
                                  "Barkod_Artim",
                                  "Mal_Cesiti",
                                  "Seri_No",
                                  "Seri_No_Artim",
                                  "Seri_No_Cesit",
                                  "Beden",
                                  "Beden2",
                                  "Garanti_Suresi",
                                  "Garanti_Kapsami",
                                  "Alis_Tarihi"};

Connection& dvaCompany() { return DataModule1->ADOZNT; }

bool dvaEmpty(const QVariant& v) {
  return v.isNull() || !v.isValid() || (v.type() == QVariant::String && v.toString().trimmed().isEmpty());
}

QString dvaReason(const std::exception& e) {
  if (const auto* u = dynamic_cast<const UserError*>(&e)) return u->message();
  if (const auto* d = dynamic_cast<const DatabaseError*>(&e)) return d->message();
  return QString::fromUtf8(e.what());
}

// The main server's group, brand and model rows are written upper case in
// the letters a to z only, as the main server's other workstations write
// them; the card keeps its texts as they came.
QString dvaLatinUpper(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
  return out;
}

bool dvaExists(const QString& sql, const SqlParams& params) { return dvaCompany().scalar(sql, params).toInt() > 0; }

// The group, brand and model a card names, each added to its list when the
// list lacks it (compared as the database compares text).
void dvaAddLookups(const QString& group, const QString& brand, const QString& model) {
  Connection& c = dvaCompany();
  if (!group.isEmpty() &&
      !dvaExists(QStringLiteral("SELECT COUNT(*) FROM Mal_Grup WHERE Mal_Grup = :g"), {{QStringLiteral("g"), group}}))
    c.exec(QStringLiteral("INSERT INTO Mal_Grup (Mal_Grup) VALUES (:g)"), {{QStringLiteral("g"), group}});
  if (!brand.isEmpty() &&
      !dvaExists(QStringLiteral("SELECT COUNT(*) FROM Marka WHERE Marka = :m"), {{QStringLiteral("m"), brand}}))
    c.exec(QStringLiteral("INSERT INTO Marka (Marka) VALUES (:m)"), {{QStringLiteral("m"), brand}});
  if (!model.isEmpty() && !dvaExists(QStringLiteral("SELECT COUNT(*) FROM Model WHERE Marka = :m AND Tipi = :t"),
                                     {{QStringLiteral("m"), brand}, {QStringLiteral("t"), model}}))
    c.exec(QStringLiteral("INSERT INTO Model (Marka, Tipi) VALUES (:m, :t)"),
           {{QStringLiteral("m"), brand}, {QStringLiteral("t"), model}});
}

// The pulls and imports write through the shared stock dataset: a card
// being edited in an open window is never thrown away, the run is refused.
void dvaCardIdle() {
  if (DataModule2->TableStok.editing())
    throw UserError(QStringLiteral("Açık Bir Stok Kartında Kaydedilmemiş Değişiklik Var...!\n"
                                   "Kartı kaydedip ya da değişiklikten vazgeçip işlemi yeniden başlatınız."),
                    kDvaCaption);
}

bool dvaCodeHere(const QString& code) {
  return dvaExists(QStringLiteral("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = :k"), {{QStringLiteral("k"), code}});
}

QString dvaRowText(int row, const QString& code) {
  return QStringLiteral("%1. Satır (Stok Kodu: %2)").arg(row).arg(code);
}

// A number of an Access row: empty when the row holds nothing there (the
// card keeps its default); a text that is no number refuses the file,
// naming the row, before anything is written.
std::optional<double> dvaNumber(const SourceRow& row, const QString& column, int rowNo, const QString& code,
                                const QString& nothingWritten) {
  const QVariant v = row.value(column);
  if (v.isNull() || !v.isValid()) return std::nullopt;
  bool ok = false;
  double d = 0;
  if (v.type() == QVariant::String) {
    QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    d = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  } else {
    d = v.toDouble(&ok);
  }
  if (!ok || !std::isfinite(d))
    throw UserError(QStringLiteral("%1: %2 Sütunundaki \"%3\" Bir Sayı Değil...!\n%4")
                        .arg(dvaRowText(rowNo, code), column, v.toString(), nothingWritten),
                    kDvaCaption);
  return d;
}

const QString kDvaNoCards = QStringLiteral("Hiçbir kayıt aktarılmadı.");

// The steps of an Access import, all in one transaction through the shared
// stock dataset: the first step that fails takes every step back and is
// refused ("<row> <failed>...!" with the reason, then `nothingWritten`).
void dvaAllOrNothing(int n, const std::function<void(int i)>& step, const std::function<QString(int i)>& rowText,
                     const QString& failed, const QString& nothingWritten,
                     const std::function<void(int i, int n)>& progress) {
  Dataset& card = DataModule2->TableStok;
  std::optional<Transaction> tr(std::in_place, dvaCompany());
  QString failure;
  for (int i = 0; i < n; ++i) {
    progress(i + 1, n);
    try {
      step(i);
    } catch (const Abort&) {
      failure = QStringLiteral("%1 %2...!").arg(rowText(i), failed);
    } catch (const std::exception& e) {
      failure = QStringLiteral("%1 %2...!\n%3").arg(rowText(i), failed, dvaReason(e));
    }
    if (!failure.isEmpty()) break;
  }
  if (!failure.isEmpty()) {
    tr.reset();
    if (card.editing()) card.cancel();
    DataModule2->findAllStock(false);
    throw UserError(failure + QLatin1Char('\n') + nothingWritten, kDvaCaption);
  }
  tr->commit();
  DataModule2->findAllStock(false);
}

}  // namespace

// One row of an Access import, read and checked before anything is written.
struct TFormDisVeriAl::AccessCard {
  int row = 0;  // counted from 1, as the file's rows are shown
  QString code;
  std::function<void(Dataset&)> fill;  // sets the card's fields
  QString group, brand, model;         // the lookups, when the group is given
  QStringList extraCodes;              // Ozel_Kod1 to Ozel_Kod4 (second model)
};

TFormDisVeriAl::TFormDisVeriAl(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDisVeriAl"));
  setWindowTitle(kDvaCaption);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  // The system names only its developer's "Button1" (left out here): the
  // window's buttons are numbered on from it.
  const auto button = [this](QPushButton*& b, const char* name, const QString& text) {
    b = namedButton(this, name, text, ButtonFocus::Takes);
  };
  button(Button2, "Button2", QStringLiteral("Serverdan Veri Al"));
  button(Button3, "Button3", QStringLiteral("Access 'dan Stok Aktar"));
  button(Button4, "Button4", QStringLiteral("2 Access Modeli"));
  button(Button5, "Button5", QStringLiteral("Fiyat Güncelle"));
  button(Button6, "Button6", QStringLiteral("Kapat"));

  auto* top = new QHBoxLayout;
  top->addWidget(Button2);
  top->addWidget(Button3);
  top->addWidget(Button4);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Button5);
  bottom->addStretch(1);
  bottom->addWidget(Button6);
  auto* v = new QVBoxLayout(this);
  v->addWidget(ProgressBar1);
  v->addWidget(Label1);
  v->addLayout(top);
  v->addLayout(bottom);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, Button5);
  setTabOrder(Button5, Button6);

  connect(Button2, &QPushButton::clicked, this, [this] { guard([this] { pullFromServer(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { guard([this] { importAccessStock(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { guard([this] { importSecondAccessModel(); }); });
  connect(Button5, &QPushButton::clicked, this, [this] { guard([this] { updatePrices(); }); });
  connect(Button6, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(sizeHint().expandedTo(QSize(367, 134)));
  Button2->setFocus();
  connectMainServer();
}

TFormDisVeriAl::~TFormDisVeriAl() = default;

void TFormDisVeriAl::reject() {
  if (!running_) QDialog::reject();
}

// The buttons are disabled while a run goes on; the focus goes back to the
// button that started it.
void TFormDisVeriAl::setRunning(bool running) {
  running_ = running;
  if (running) runFrom_ = qobject_cast<QPushButton*>(QApplication::focusWidget());
  for (QPushButton* b : {Button2, Button3, Button4, Button5, Button6}) b->setEnabled(!running);
  if (!running && runFrom_ && isVisible()) runFrom_->setFocus();
}

// Pending events run only between the pull's items, outside any open
// transaction: inside one, another window's timer could run its statements
// in it. Within a transaction the bar is only repainted.
void TFormDisVeriAl::progress(int i, int n, bool events) {
  if (events) QApplication::processEvents();
  ProgressBar1->setValue(n > 0 ? int(std::lround(i * 100.0 / n)) : 100);
  ProgressBar1->repaint();
}

// Opens the main server named by Sistem.ANA_Makine_Remote. An empty setting
// opens nothing and says nothing; a setting that cannot be opened says so
// once, and the window opens all the same.
void TFormDisVeriAl::connectMainServer() {
  main_.reset();
  const QString text = setting(QStringLiteral("ANA_Makine_Remote")).trimmed();
  if (text.isEmpty()) return;
  const auto fail = [] {
    dialogs::error(QStringLiteral("Diğer Veri Tabanına Bağlanırken Bir Sorunla Karşılaşıldı...!\n"
                                  "Ayarlarınızı Kontrol Ediniz...!"),
                   kDvaConnectCaption);
  };
  const bool known = text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ||
                     text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive);
  // A password typed into the setting is used, never shown.
  const QString address = connectionTextWithoutPassword(text).trimmed();
  if (!known) return fail();
  // The company's own database is no main server: its items would be marked
  // as pulled by this workstation without being copied anywhere.
  if (address == connectionTextWithoutPassword(dvaCompany().connectionString()).trimmed()) return fail();
  std::unique_ptr<Connection> c;
  try {
    c = std::make_unique<Connection>(address);
  } catch (const DatabaseError&) {
    return fail();
  }
  // The password kept on this workstation for this server, database and
  // user; else one an older version left in the setting.
  QString password = passwords::serverPassword(address);
  if (password.isEmpty() && c->engine() == Engine::PostgreSQL) password = QUrl(text).password(QUrl::FullyDecoded);
  QString refusal;
  const auto open = [&](const QString& p) {
    try {
      c->setConnectionString(address);
      if (!p.isEmpty()) c->setPassword(p);
      if (serverOpener)
        serverOpener(*c, p);
      else
        c->open();
      return true;
    } catch (const DatabaseError& e) {
      refusal = e.message();
      return false;
    }
  };
  bool opened = open(password);
  // Only a server that refused the login for its password asks the user
  // (not one that is down or lacks the database); a kept password it
  // refuses is asked again, and the password that lets in replaces it.
  if (!opened && c->engine() == Engine::PostgreSQL && dvaPasswordRefused(refusal)) {
    const std::optional<QString> typed = dialogs::input(
        QStringLiteral("Bağlantı Şifresi"), ConnectionString::parse(address).describe() + QStringLiteral(" şifresi"));
    if (typed && !typed->isEmpty()) {
      opened = open(*typed);
      if (opened) passwords::keepServerPassword(address, *typed);
    }
  }
  if (!opened || !c->hasTable(QStringLiteral("Stok")) || !c->hasTable(QStringLiteral("Remote_Server_Trans")))
    return fail();
  main_ = std::move(c);
}

void TFormDisVeriAl::pullFromServer() {
  if (running_) return;
  if (!main_) {
    if (setting(QStringLiteral("ANA_Makine_Remote")).trimmed().isEmpty())
      throw UserError(QStringLiteral("Uzaktaki Ana Makine Tanımlı Değil...!\n"
                                     "Şirket bilgilerindeki \"Uzaktaki Ana Makine Adı\" alanına ana makinenin "
                                     "bağlantı bilgisini yazınız."),
                      kDvaCaption);
    // Tried again: the server may have come up since the window opened.
    connectMainServer();
    if (!main_) return;
  }
  const QString client = setting(QStringLiteral("Makine_Adi")).trimmed();
  if (client.isEmpty())
    throw UserError(QStringLiteral("Bu İş İstasyonunun Makine Adı Boş...!\n"
                                   "Ana makine aktarılan ürünleri makine adına göre işaretler; şirket bilgilerinde "
                                   "makine adını yazınız."),
                    kDvaCaption);
  dvaCardIdle();
  // Every copied column is one of the card's: a name the card lacks is a
  // fault of this list, told at once rather than skipped item after item.
  for (const char* a : kDvaPulled)
    if (!dvaCompany().column(QStringLiteral("Stok"), QLatin1String(a)))
      throw DatabaseError(QStringLiteral("Stok tablosunda aktarılacak %1 sütunu yok.").arg(QLatin1String(a)));
  Connection& main = *main_;
  Dataset items(&main, QStringLiteral("SELECT * FROM Stok WHERE Mal_Kodu NOT IN "
                                      "(SELECT Key_Deger FROM Remote_Server_Trans WHERE Client = :Client "
                                      "AND Modul = 'Stok' AND Key_Deger IS NOT NULL) ORDER BY Mal_Kodu"));
  items.setParam(QStringLiteral("Client"), client);
  items.open();
  // The customer card that stands for this workstation on the main server:
  // two of them would leave its discount undecided.
  const int customers = main.scalar(QStringLiteral("SELECT COUNT(*) FROM Musteri WHERE Online_Isim = :o"),
                                    {{QStringLiteral("o"), client}})
                            .toInt();
  copied = 0;
  Label1->clear();
  const int n = items.recordCount();
  const Running running(*this);
  Dataset& card = DataModule2->TableStok;
  QStringList passedOver;
  QStringList barcodes;  // items whose barcode another card carries here
  const auto tellBarcodes = [&barcodes] {
    if (!barcodes.isEmpty())
      dialogs::warning(QStringLiteral("Barkodu Bu Şirkette Başka Bir Kartta Olan Ürünler Başka Barkodla Aktarıldı:\n") +
                           barcodes.join(QLatin1Char('\n')),
                       kDvaCaption);
  };
  // Whatever ends the run, the shared stock dataset shows every item again.
  try {
    for (int i = 1; i <= n; ++i) {
      progress(i, n, true);
      items.setRecNo(i);
      // The mark names the item as the main server spells it, so that the next
      // pull's comparison leaves it out.
      const QString key = textOf(items, QStringLiteral("Mal_Kodu"));
      const QString code = key.trimmed();
      if (code.isEmpty()) continue;
      const QString group = textOf(items, QStringLiteral("Mal_Grubu"));
      std::optional<QVariant> discount;
      if (!group.trimmed().isEmpty()) {
        if (customers > 1)
          throw UserError(QStringLiteral("Ana Makinede Bu İş İstasyonunun Adını (%1) Taşıyan Birden Fazla Müşteri "
                                         "Kartı Var...!\nAktarım %2 kodlu üründe durdu.")
                              .arg(client, code),
                          kDvaCaption);
        Dataset d(&main, QStringLiteral("SELECT Ind1 FROM Grup_Indirim WHERE Cari_Kod IN "
                                        "(SELECT Cari_Kod FROM Musteri WHERE Online_Isim = :Online_Isim) "
                                        "AND Grup_Kodu = :Grup_Kodu"));
        d.setParam(QStringLiteral("Online_Isim"), client);
        d.setParam(QStringLiteral("Grup_Kodu"), group);
        d.open();
        if (d.recordCount() == 1) discount = valueOf(d, QStringLiteral("Ind1"));
      }

      // The card, here, in one transaction of its own.
      {
        std::optional<Transaction> tr(std::in_place, dvaCompany());
        QString failure, barcodeNote;
        try {
          const bool exists = DataModule2->Stok_Bul(code, true, QStringLiteral("Mal_Kodu"));
          if (exists)
            card.edit();
          else
            card.append();
          const QString had = exists ? textOf(card, QStringLiteral("Barkod")) : QString();
          for (const char* a : kDvaPulled) {
            const QString column = QLatin1String(a);
            if (!fieldIfAny(items, column)) continue;
            const QVariant v = valueOf(items, column);
            // A new card keeps its defaults where the main server has nothing.
            if (exists || !dvaEmpty(v)) setIfPresent(card, column, v);
          }
          // A barcode another card carries here is not taken over: the card
          // keeps the one it had, or the card's rules draw one.
          const QString pulledBarcode = textOf(items, QStringLiteral("Barkod")).trimmed();
          const QString holder = cardCarryingBarcode(pulledBarcode, code);
          if (!holder.isEmpty())
            setIfPresent(card, QStringLiteral("Barkod"), had.isEmpty() ? QVariant() : QVariant(had));
          if (discount) setIfPresent(card, QStringLiteral("Onceki_Mal_Alis"), *discount);
          card.post();
          if (!holder.isEmpty()) {
            const QString now = textOf(card, QStringLiteral("Barkod"));
            barcodeNote = QStringLiteral("%1 (%2): ana makinedeki barkod %3 bu şirkette %4 kartında; %5")
                              .arg(code, textOf(card, QStringLiteral("Mal_Adi")), pulledBarcode, holder,
                                   now.isEmpty() ? QStringLiteral("kart barkodsuz kaldı")
                                   : now == had  ? QStringLiteral("kartın barkodu %1 olarak kaldı").arg(now)
                                                 : QStringLiteral("yeni barkod %1").arg(now));
          }
          const QString g = dvaLatinUpper(textOf(card, QStringLiteral("Mal_Grubu")).trimmed());
          const QString b = dvaLatinUpper(textOf(card, QStringLiteral("Marka")).trimmed());
          const QString m = dvaLatinUpper(textOf(card, QStringLiteral("Model")).trimmed());
          dvaAddLookups(g, b, m);
          tr->commit();
          if (!barcodeNote.isEmpty()) barcodes << barcodeNote;
        } catch (const Abort&) {
          failure = QStringLiteral("Kart kuralları kaydı kabul etmedi (kod, ad, birim ya da barkod)");
        } catch (const std::exception& e) {
          failure = dvaReason(e).trimmed();
        }
        if (!failure.isEmpty()) {
          // Passed over: nothing of it is written and it is not marked, so
          // the next pull tries it again once the main server's row is put
          // right; the items after it still arrive.
          tr.reset();
          if (card.editing()) card.cancel();
          passedOver << QStringLiteral("%1: %2").arg(code, failure.replace(QLatin1Char('\n'), QLatin1Char(' ')));
          continue;
        }
      }

      // Then the mark on the main server: a failure leaves the item to be
      // pulled again, which updates the card written above.
      try {
        if (beforeMark) beforeMark(code);
        Transaction tr(main);
        const SqlParams p{{QStringLiteral("Key_Deger"), key},
                          {QStringLiteral("Client"), client},
                          {QStringLiteral("Fiyat1"), valueOf(items, QStringLiteral("Satis_Fiyat1"))},
                          {QStringLiteral("Fiyat2"), valueOf(items, QStringLiteral("Satis_Fiyat2"))},
                          {QStringLiteral("Fiyat3"), valueOf(items, QStringLiteral("Satis_Fiyat3"))},
                          {QStringLiteral("Fiyat4"), valueOf(items, QStringLiteral("Satis_Fiyat4"))},
                          {QStringLiteral("Fiyat1_Kdv"), textOf(items, QStringLiteral("Kdv_Durum"))},
                          {QStringLiteral("Fiyat2_Kdv"), textOf(items, QStringLiteral("Kdv_Durum2"))},
                          {QStringLiteral("Fiyat3_Kdv"), textOf(items, QStringLiteral("Kdv_Durum3"))},
                          {QStringLiteral("Fiyat4_Kdv"), textOf(items, QStringLiteral("Kdv_Durum4"))},
                          {QStringLiteral("Alis_Fiyat1"), valueOf(items, QStringLiteral("Alis_Fiyat1"))},
                          {QStringLiteral("Alis_Fiyat2"), valueOf(items, QStringLiteral("Alis_Fiyat2"))},
                          {QStringLiteral("Alis_Fiyat1_Kdv"), textOf(items, QStringLiteral("Alis_Kdv_Durum1"))},
                          {QStringLiteral("Alis_Fiyat2_Kdv"), textOf(items, QStringLiteral("Alis_Kdv_Durum2"))}};
        const int updated = main.exec(
            QStringLiteral("UPDATE Remote_Server_Trans SET Fiyat1 = :Fiyat1, Fiyat2 = :Fiyat2, Fiyat3 = :Fiyat3, "
                           "Fiyat4 = :Fiyat4, Fiyat1_Kdv = :Fiyat1_Kdv, Fiyat2_Kdv = :Fiyat2_Kdv, "
                           "Fiyat3_Kdv = :Fiyat3_Kdv, Fiyat4_Kdv = :Fiyat4_Kdv, Alis_Fiyat1 = :Alis_Fiyat1, "
                           "Alis_Fiyat2 = :Alis_Fiyat2, Alis_Fiyat1_Kdv = :Alis_Fiyat1_Kdv, "
                           "Alis_Fiyat2_Kdv = :Alis_Fiyat2_Kdv "
                           "WHERE Key_Deger = :Key_Deger AND Client = :Client AND Modul = 'Stok'"),
            p);
        if (updated == 0)
          main.exec(QStringLiteral("INSERT INTO Remote_Server_Trans (Key_Deger, Client, Modul, Fiyat1, Fiyat2, Fiyat3, "
                                   "Fiyat4, Fiyat1_Kdv, Fiyat2_Kdv, Fiyat3_Kdv, Fiyat4_Kdv, Alis_Fiyat1, Alis_Fiyat2, "
                                   "Alis_Fiyat1_Kdv, Alis_Fiyat2_Kdv) VALUES (:Key_Deger, :Client, 'Stok', :Fiyat1, "
                                   ":Fiyat2, :Fiyat3, :Fiyat4, :Fiyat1_Kdv, :Fiyat2_Kdv, :Fiyat3_Kdv, :Fiyat4_Kdv, "
                                   ":Alis_Fiyat1, :Alis_Fiyat2, :Alis_Fiyat1_Kdv, :Alis_Fiyat2_Kdv)"),
                    p);
        tr.commit();
      } catch (const Abort&) {
        throw;
      } catch (const std::exception& e) {
        throw UserError(QStringLiteral("Ürün Aktarıldı Ama Ana Makinede İşaretlenemedi: %1\n%2\n"
                                       "Ürün bir sonraki aktarımda yeniden alınıp güncellenecek.")
                            .arg(code, dvaReason(e)),
                        kDvaCaption);
      }
      ++copied;
    }
  } catch (...) {
    DataModule2->findAllStock(false);
    tellBarcodes();
    throw;
  }
  ProgressBar1->setValue(100);
  DataModule2->findAllStock(false);
  Label1->setText(QStringLiteral("İşlem Tamamlandı"));
  tellBarcodes();
  if (!passedOver.isEmpty())
    dialogs::warning(QStringLiteral("Aktarılamayan Ürünler:\n") + passedOver.join(QLatin1Char('\n')), kDvaCaption);
}

// The file an import reads, chosen by the user; nullptr when cancelled. An
// unreadable file is refused by the reader in its own words.
std::unique_ptr<ImportSource> TFormDisVeriAl::chooseAccessFile(const QString& defaultName) {
  const std::optional<QString> path =
      dialogs::openFileName(QStringLiteral("Access Dosyası Seçiniz"), QDir(QDir::homePath()).filePath(defaultName),
                            QStringLiteral("Access Dosyaları (*.mdb)|*.mdb|Tüm Dosyalar (*.*)|*.*"));
  if (!path || path->isEmpty()) return nullptr;
  return openAccessSource(*path);
}

// Every row is read and checked before anything is written; the cards are
// written in one transaction: a refusal takes every row back and names the
// row.
void TFormDisVeriAl::importStockCards(const QString& defaultName,
                                      const std::function<bool(const SourceRow&, AccessCard&)>& read) {
  if (running_) return;
  const std::unique_ptr<ImportSource> source = chooseAccessFile(defaultName);
  if (!source) return;
  const QList<SourceRow> rows = source->rows(QStringLiteral("Stok"));
  QList<AccessCard> cards;
  for (int r = 0; r < rows.size(); ++r) {
    AccessCard c;
    c.row = r + 1;
    if (read(rows[r], c)) cards << c;
  }
  copied = 0;
  const Running running(*this);
  dvaCardIdle();
  // Codes this company holds already: the Access imports never update.
  QSet<QString> inFile;
  for (const AccessCard& c : cards) {
    // A row without a code takes one from the card's numbering rules, or is
    // refused by them.
    if (c.code.isEmpty()) continue;
    const QString folded = turkish::toUpper(c.code);
    if (dvaCodeHere(c.code) || inFile.contains(folded))
      throw UserError(QStringLiteral("%1: Bu Stok Kodu Zaten Tanımlı...!\nAccess aktarımı var olan kartları "
                                     "güncellemez; hiçbir kayıt aktarılmadı.")
                          .arg(dvaRowText(c.row, c.code)),
                      kDvaCaption);
    inFile.insert(folded);
  }
  Dataset& card = DataModule2->TableStok;
  const auto write = [&](int i) {
    const AccessCard& c = cards[i];
    if (!c.group.isEmpty()) dvaAddLookups(c.group, c.brand, c.model);
    DataModule2->findAllStock(false, QStringLiteral("Top 1 *"));  // used only for appending
    card.append();
    c.fill(card);
    // The four extra codes go into the card's extra-codes row, which follows
    // the new card and is saved with it.
    Dataset& extra = DataModule1->TableStok_Kod;
    if (!c.extraCodes.isEmpty() && extra.editing())
      for (int k = 0; k < c.extraCodes.size(); ++k)
        if (!c.extraCodes[k].isEmpty()) setIfPresent(extra, QStringLiteral("Ozel_Kod%1").arg(k + 1), c.extraCodes[k]);
    card.post();
    for (const QString& o : c.extraCodes)
      if (!o.isEmpty() &&
          !dvaExists(QStringLiteral("SELECT COUNT(*) FROM Ozel_Kod WHERE Ozel_Kod = :o"), {{QStringLiteral("o"), o}}))
        dvaCompany().exec(QStringLiteral("INSERT INTO Ozel_Kod (Ozel_Kod) VALUES (:o)"), {{QStringLiteral("o"), o}});
  };
  dvaAllOrNothing(
      int(cards.size()), write, [&](int i) { return dvaRowText(cards[i].row, cards[i].code); },
      QStringLiteral("Aktarılamadı"), kDvaNoCards, [this](int i, int n) { progress(i, n, false); });
  copied = int(cards.size());
  dialogs::information(QStringLiteral("İşlem Bitti"), kDvaCaption);
}

void TFormDisVeriAl::importAccessStock() {
  importStockCards(QStringLiteral("BalmoStok.mdb"), [](const SourceRow& row, AccessCard& c) {
    c.code = turkish::toUpper(row.text(QStringLiteral("Kod")).trimmed());
    const QString name = turkish::toUpper(row.text(QStringLiteral("Stok_Adi")).trimmed());
    if (c.code.isEmpty() && name.isEmpty()) return false;  // an empty row
    const QString brand = turkish::toUpper(row.text(QStringLiteral("Alan5")).trimmed());
    const QString group = turkish::toUpper(row.text(QStringLiteral("Alan6")).trimmed());
    if (!group.isEmpty()) {
      c.group = group;
      c.brand = brand;
      c.model = turkish::toUpper(row.text(QStringLiteral("Alan7")).trimmed());
    }
    const QString currency = row.text(QStringLiteral("S_Doviz")).trimmed();
    const std::optional<double> buy = dvaNumber(row, QStringLiteral("A_Fiyat"), c.row, c.code, kDvaNoCards);
    const std::optional<double> sell = dvaNumber(row, QStringLiteral("S_Fiyat"), c.row, c.code, kDvaNoCards);
    const std::optional<double> vat = dvaNumber(row, QStringLiteral("Kdv"), c.row, c.code, kDvaNoCards);
    const QString memo = row.text(QStringLiteral("Memo"));
    c.fill = [code = c.code, name, brand, group, currency, buy, sell, vat, memo](Dataset& d) {
      setIfPresent(d, QStringLiteral("Mal_Kodu"), code);
      setIfPresent(d, QStringLiteral("Mal_Adi"), name);
      if (buy) {
        setIfPresent(d, QStringLiteral("Alis_Fiyat1"), *buy);
        setIfPresent(d, QStringLiteral("Alis_Fiyat2"), *buy);
      }
      if (sell) setIfPresent(d, QStringLiteral("Satis_Fiyat1"), *sell);
      if (!currency.isEmpty())
        for (const char* k : {"Satis_Kur1", "Satis_Kur2", "Satis_Kur3", "Satis_Kur4", "Alis_Kur1", "Alis_Kur2"})
          setIfPresent(d, QLatin1String(k), currency);
      if (!brand.isEmpty()) setIfPresent(d, QStringLiteral("Marka"), brand);
      if (!group.isEmpty()) setIfPresent(d, QStringLiteral("Mal_Grubu"), group);
      if (!memo.isEmpty()) setIfPresent(d, QStringLiteral("Aciklama"), memo);
      // No VAT in the row: the new card's default VAT.
      if (vat)
        for (const char* k : {"Kdv_Orani", "Kdv_Orani2", "Kdv_Orani3", "Kdv_Orani4", "Alis_Kdv1", "Alis_Kdv2"})
          setIfPresent(d, QLatin1String(k), *vat);
    };
    return true;
  });
}

void TFormDisVeriAl::importSecondAccessModel() {
  importStockCards(QStringLiteral("Stok2.mdb"), [](const SourceRow& row, AccessCard& c) {
    const auto up = [&row](const char* column) { return turkish::toUpper(row.text(QLatin1String(column)).trimmed()); };
    c.code = up("PN");
    const QString brand = up("MARKA"), group = up("Grubu"), model = up("Model");
    QString name = up("Mal_Adi");
    if (c.code.isEmpty() && name.isEmpty() && brand.isEmpty()) return false;  // an empty row
    if (name.isEmpty()) name = brand;
    if (!group.isEmpty()) {
      c.group = group;
      c.brand = brand;
      c.model = model;
    }
    c.extraCodes = QStringList{up("Ozel_Kod1"), up("Ozel_Kod2"), up("Ozel_Kod3"), up("Ozel_Kod4")};
    std::optional<double> prices[4];
    for (int k = 0; k < 4; ++k)
      prices[k] = dvaNumber(row, QStringLiteral("Fiyat%1").arg(k + 1), c.row, c.code, kDvaNoCards);
    c.fill = [code = c.code, name, brand, group, model, p0 = prices[0], p1 = prices[1], p2 = prices[2],
              p3 = prices[3]](Dataset& d) {
      setIfPresent(d, QStringLiteral("Mal_Kodu"), code);
      setIfPresent(d, QStringLiteral("Mal_Adi"), name);
      if (!brand.isEmpty()) setIfPresent(d, QStringLiteral("Marka"), brand);
      if (!group.isEmpty()) setIfPresent(d, QStringLiteral("Mal_Grubu"), group);
      if (!model.isEmpty()) setIfPresent(d, QStringLiteral("Model"), model);
      if (p0) setIfPresent(d, QStringLiteral("Satis_Fiyat1"), *p0);
      if (p1) setIfPresent(d, QStringLiteral("Satis_Fiyat2"), *p1);
      if (p2) setIfPresent(d, QStringLiteral("Satis_Fiyat3"), *p2);
      if (p3) setIfPresent(d, QStringLiteral("Satis_Fiyat4"), *p3);
    };
    return true;
  });
}

// The price list is the file's table that has the columns Code and
// "Price €" (the first such table, in the file's order).
void TFormDisVeriAl::updatePrices() {
  if (running_) return;
  const std::unique_ptr<ImportSource> source = chooseAccessFile(QStringLiteral("FiyatListesi.mdb"));
  if (!source) return;
  const QString priceColumn = QStringLiteral("Price €");
  QList<SourceRow> rows;
  bool found = false;
  const auto hasColumn = [](const QStringList& columns, const QString& name) {
    return columns.contains(name, Qt::CaseInsensitive);
  };
  // Found by its columns alone: a table without rows is found too, and only
  // the price list's rows are read.
  for (const QString& table : source->tables()) {
    const QStringList columns = source->columns(table);
    if (hasColumn(columns, QStringLiteral("Code")) && hasColumn(columns, priceColumn)) {
      rows = source->rows(table);
      found = true;
      break;
    }
  }
  if (!found)
    throw UserError(QStringLiteral("Fiyat Listesi Bulunamadı...!\n%1 dosyasında \"Code\" ve \"Price €\" sütunları "
                                   "olan bir tablo yok.")
                        .arg(source->name()),
                    kDvaCaption);
  dvaCardIdle();
  copied = 0;
  const Running running(*this);
  const QString noPrices = QStringLiteral("Hiçbir fiyat güncellenmedi.");
  // Every price is read before anything is written: a text that is no
  // number refuses the list, naming its row.
  QVector<std::optional<double>> prices;
  for (int r = 0; r < rows.size(); ++r)
    prices << dvaNumber(rows[r], priceColumn, r + 1, rows[r].text(QStringLiteral("Code")).trimmed(), noPrices);
  Dataset& card = DataModule2->TableStok;
  int written = 0;
  const auto codeOf = [&rows](int r) { return rows[r].text(QStringLiteral("Code")).trimmed(); };
  const auto write = [&](int r) {
    const QString code = codeOf(r);
    // A row without a price leaves the card's price as it is.
    if (code.isEmpty() || !prices[r]) return;
    if (!DataModule2->Stok_Bul(code, true, QStringLiteral("Mal_Kodu"))) return;
    card.edit();
    setIfPresent(card, QStringLiteral("Satis_Fiyat1"), *prices[r]);
    setIfPresent(card, QStringLiteral("Satis_Kur1"), QStringLiteral("EURO"));
    card.post();
    ++written;
  };
  dvaAllOrNothing(
      int(rows.size()), write, [&](int r) { return dvaRowText(r + 1, codeOf(r)); }, QStringLiteral("Güncellenemedi"),
      noPrices, [this](int i, int n) { progress(i, n, false); });
  copied = written;
  Label1->setText(QStringLiteral("%1 Ürünün Fiyatı Güncellendi").arg(written));
}

void registerDisVeriAlWindows() {
  windows::registerWindow(QStringLiteral("TFormDisVeriAl"),
                          [](const WindowRequest& request) -> QWidget* { return new TFormDisVeriAl(request.owner); });
}
