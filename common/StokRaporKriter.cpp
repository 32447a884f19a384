/*
 * Lays out the criteria rows of stock reports and fills their boxes from search windows. A click
 * on a row's button opens a stock, customer or one-column search; the chosen code is written to
 * its box and, for stock and customers, a query on DataModule1 supplies the name beside it.
 * Results live only in the line edits, so a report reads its criteria from there. DataModule1 and
 * DataModule2 must exist before a search runs or a list description is made.
 */
#include "common/StokRaporKriter.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVariantMap>
#include <QSqlQuery>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

StokRaporKriter::StokRaporKriter(QWidget* window, QGridLayout* grid, int& row) : QObject(window), window_(window) {
  CheckBox1 = new QCheckBox(QStringLiteral("Tarih"), window);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = dateEdit(window, "DateTimePicker1");
  DateTimePicker2 = dateEdit(window, "DateTimePicker2");
  Edit1 = readOnlyEdit(window, "Edit1");
  Edit2 = readOnlyEdit(window, "Edit2");
  Edit3 = readOnlyEdit(window, "Edit3");
  Edit4 = readOnlyEdit(window, "Edit4");
  SpeedButton1 = speedButton(window, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Ürün Kodu"));
  SpeedButton2 = speedButton(window, "SpeedButton2", QStringLiteral("…"), QStringLiteral("Ürün Kodu"));

  grid->addWidget(CheckBox1, row, 0);
  grid->addWidget(DateTimePicker1, row, 1);
  grid->addWidget(DateTimePicker2, row, 2);
  // With row 0 on entry, the dates take row 0, the titles row 1 and the code pairs rows 2 and 3.
  // The caller gets 3 back and must add one before placing its own widgets.
  ++row;
  grid->addWidget(namedLabel(window, "Label1", QStringLiteral("Ürün Kodu")), row, 1);
  grid->addWidget(namedLabel(window, "Label2", QStringLiteral("Ürün Adı")), row, 2);
  for (auto [code, name, button] : {std::tuple{Edit1, Edit3, SpeedButton1}, std::tuple{Edit2, Edit4, SpeedButton2}}) {
    ++row;
    auto* box = new QHBoxLayout;
    box->addWidget(code);
    box->addWidget(button);
    grid->addLayout(box, row, 1);
    grid->addWidget(name, row, 2);
  }
  // The handlers hold this object, while their context is the window. Being the window's child,
  // the object goes with it; deleting it earlier would leave the buttons calling a dead object.
  connectGuarded(SpeedButton1, &QToolButton::clicked, window, [this] { StokSec(Edit1, Edit3); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, window, [this] { StokSec(Edit2, Edit4); });
}

void StokRaporKriter::setTarih(const QDate& date) {
  DateTimePicker1->setDate(date);
  DateTimePicker2->setDate(date);
}

// Passes no second pair, so choosing the first code leaves the last one as it was.
void StokRaporKriter::StokSec(QLineEdit* code, QLineEdit* name) { stokSec(window_, code, name); }

void stokSec(QWidget* owner, QLineEdit* code, QLineEdit* name, QLineEdit* code2, QLineEdit* name2) {
  StockPick request;
  request.owner = owner;
  const QStringList codes = pickStock(request);
  // An empty list is the cancel case; of a longer list only the first code is used.
  if (codes.isEmpty()) {
    code->clear();
    name->clear();
    return;
  }
  const QString ad = DataModule1->ADOZNT
                         .scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                 {{QStringLiteral("Mal_Kodu"), codes.first()}})
                         .toString();
  for (auto [c, n] : {std::pair{code, name}, std::pair{code2, name2}}) {
    // Only the code box is tested, so whoever gives code2 must give name2 as well.
    if (!c) continue;
    c->setText(codes.first());
    n->setText(ad);
  }
}

void showStockName(QLineEdit* code, QLineEdit* name) {
  // textEdited comes from the user's typing and not from setText, so a code written by a search
  // keeps the name set with it.
  QObject::connect(code, &QLineEdit::textEdited, name, [name] { name->clear(); });
  connectGuarded(code, &QLineEdit::editingFinished, name, [code, name] {
    const QString kod = code->text().trimmed();
    // A box holding only blanks clears the name without a query.
    name->setText(kod.isEmpty() ? QString()
                                : DataModule1->ADOZNT
                                      .scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                              {{QStringLiteral("Mal_Kodu"), kod}})
                                      .toString());
  });
}

void cariSec(QWidget* owner, QLineEdit* code, QLineEdit* name, QLineEdit* code2, QLineEdit* name2) {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = QStringLiteral("Cari Kart Arama");
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  // The window may answer with a map holding Cari_Kod or with the bare code. Both become kod, and
  // a cancel becomes an empty text, the same as an accepted empty code.
  const QString kod = !ok                              ? QString()
                      : chosen.type() == QVariant::Map ? chosen.toMap().value(QStringLiteral("Cari_Kod")).toString()
                                                       : chosen.toString();
  if (kod.isEmpty()) {
    code->clear();
    name->clear();
    return;
  }
  QString ad;
  {
    QSqlQuery& q = DataModule1->ADOZNT.run(QStringLiteral("SELECT Ad, Soyad FROM Musteri WHERE Cari_Kod=:Cari_Kod"),
                                           {{QStringLiteral("Cari_Kod"), kod}});
    // With no matching row ad stays empty, yet the code is still written. The name is copied out
    // before release, after which q must not be used.
    if (q.next()) ad = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    DataModule1->ADOZNT.release(q);
  }
  for (auto [c, n] : {std::pair{code, name}, std::pair{code2, name2}}) {
    if (!c) continue;
    c->setText(kod);
    n->setText(ad);
  }
}

// Only the table's address is kept, so the table must outlive every button that uses the list.
TekSutunListe depoListesi() {
  return {&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo Ara"), QStringLiteral("Depo")};
}

TekSutunListe stokGrubuListesi() {
  return {&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"),
          QStringLiteral("Stok Grubu")};
}

TekSutunListe markaListesi() {
  return {&DataModule2->TableMarka, QStringLiteral("Marka"), QStringLiteral("Marka"), QStringLiteral("Marka")};
}

AralikSatiri aralikSatiri(QWidget* window, QGridLayout* grid, int row, const QString& label,
                          const std::array<const char*, 5>& names, const TekSutunListe& liste) {
  AralikSatiri a;
  a.ilk = readOnlyEdit(window, names[1]);
  a.son = readOnlyEdit(window, names[2]);
  a.ilkButon = speedButton(window, names[3], QStringLiteral("…"), label);
  a.sonButon = speedButton(window, names[4], QStringLiteral("…"), label);
  grid->addWidget(namedLabel(window, names[0], label), row, 0);
  int col = 1;
  for (auto [box, button] : {std::pair{a.ilk, a.ilkButon}, std::pair{a.son, a.sonButon}}) {
    auto* h = new QHBoxLayout;
    h->addWidget(box);
    h->addWidget(button);
    grid->addLayout(h, row, col++);
    // liste is copied because the parameter is a reference that may be gone when the click comes.
    // box = box is needed since C++17 can't capture a structured binding by plain name.
    connectGuarded(button, &QToolButton::clicked, window,
                   [box = box, liste, window] { tekSutunSec(box, liste, window); });
  }
  return a;
}

void tekSutunSec(QLineEdit* box, const TekSutunListe& liste, QWidget* owner) {
  QVariant chosen;
  // liste.list is dereferenced here, so a default TekSutunListe, whose list is null, must not be
  // passed.
  const bool ok = windows::exec(deReAraRequest(*liste.list, liste.field, liste.caption, liste.title, owner), &chosen) ==
                  QDialog::Accepted;
  box->setText(ok ? chosen.toString() : QString());
}
