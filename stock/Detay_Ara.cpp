/*
 * Asks for a description text and feature values in a small grid and turns them into one SQL
 * condition with bound values. The constructor fills the feature list from a shared dataset;
 * adding a feature appends a grid row, and OK reads the rows back, hands them to the static
 * condition builder and keeps the result as the dialog's "choice". Row 0 is the description from
 * construction on and the later rows are features, which the OK handler counts on. The escape
 * character written by containsPattern and the ESCAPE clause of the builder must stay the same.
 */
#include "stock/Detay_Ara.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

const QString kAciklama = QStringLiteral("Açıklama");

}  // namespace

// Puts '!' before each character that LIKE or the escape itself would interpret, then wraps the
// text in '%'. For example, 50%_a! becomes %50!%!_a!!%, which finds that run of characters
// anywhere. An empty text gives %%, matching anything but NULL, so Kosul_Olustur skips empty texts
// before calling this.
QString containsPattern(const QString& text) {
  QString escaped;
  for (const QChar c : text) {
    if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('!');
    escaped += c;
  }
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QVariantHash TFormDetay_Ara::Kosul_Olustur(const QString& aciklama,
                                               const QVector<QPair<QString, QString>>& ozellikler) {
  QStringList parts;
  QVariantHash params;
  int n = 0;
  for (const auto& [ozellik, deger] : ozellikler) {
    if (deger.isEmpty()) continue;
    // Counted after the skip, so the parameter names have no gaps: with Renk = mavi, Boy empty and
    // En = 5, Renk gets Ozellik1/Deger1 and En gets Ozellik2/Deger2. The numbers also keep two
    // pairs with the same feature apart.
    ++n;
    const QString o = QStringLiteral("Ozellik%1").arg(n), d = QStringLiteral("Deger%1").arg(n);
    // Each feature asked for is a row of its own that the card must have.
    parts << QStringLiteral(
                 "Stok.Mal_Kodu IN (SELECT StokOzellik.Stok_Kodu FROM StokOzellik WHERE StokOzellik.Ozellik = :%1 "
                 "AND StokOzellik.Aciklama LIKE :%2 ESCAPE '!')")
                 .arg(o, d);
    params.insert(o, ozellik);
    params.insert(d, containsPattern(deger));
  }
  if (!aciklama.isEmpty()) {
    parts << QStringLiteral("Stok.Aciklama LIKE :Aciklama ESCAPE '!'");
    params.insert(QStringLiteral("Aciklama"), containsPattern(aciklama));
  }
  // Nothing asked: every card, as the whole list is read.
  if (parts.isEmpty()) parts << QStringLiteral("Stok.Mal_Kodu IS NOT NULL");
  // No part has an OR at its top level, so a caller can append further AND conditions without
  // brackets.
  return {{QStringLiteral("where"), parts.join(QStringLiteral(" AND "))}, {QStringLiteral("params"), params}};
}

TFormDetay_Ara::TFormDetay_Ara(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormDetay_Ara"));
  setWindowTitle(L("Detaylı Ara"));
  resize(580, 360);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* label = namedLabel(this, "Label1", L("Özellik &Adı"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox1->setEditable(false);
  ComboBox1->installEventFilter(this);
  label->setBuddy(ComboBox1);
  BitBtn3 = namedButton(this, "BitBtn3", L("+"));
  BitBtn3->setToolTip(L("Özelliği Ekle"));
  BitBtn3->setMaximumWidth(32);
  top->addWidget(label);
  top->addWidget(ComboBox1, 1);
  top->addWidget(BitBtn3);
  layout->addLayout(top);

  StringGrid1 = new QTableWidget(1, 2, this);
  StringGrid1->setObjectName(L("StringGrid1"));
  StringGrid1->setHorizontalHeaderLabels({L("Özellik Adı"), L("Aranacak Bilgi")});
  StringGrid1->verticalHeader()->setVisible(false);
  StringGrid1->setColumnWidth(0, 170);
  StringGrid1->setColumnWidth(1, 369);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  auto* name = new QTableWidgetItem(kAciklama);
  name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  StringGrid1->setItem(0, 0, name);
  StringGrid1->setItem(0, 1, new QTableWidgetItem);
  layout->addWidget(StringGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("OK (F2)"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal (Esc)"));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BitBtn3Click(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  auto* ok = new QAction(this);
  ok->setShortcut(Qt::Key_F2);
  // The shortcut works while the focus is in any child of the dialog. Shortcuts are matched before
  // the key reaches the grid, where F2 would otherwise open the cell editor.
  ok->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(ok);
  connect(ok, &QAction::triggered, this, [this] { guard([this] { BitBtn1Click(); }); });

  // The feature names, in the table's order.
  guard([this] {
    Dataset& ozellik = DataModule2->TableOzellik;
    // The dataset is shared, so one that is already open is used as it stands. The loop leaves its
    // cursor at the end.
    if (!ozellik.active()) ozellik.open();
    for (ozellik.first(); !ozellik.eof(); ozellik.next()) ComboBox1->addItem(ozellik.field(L("Ozellik")).asString());
  });
  StringGrid1->setCurrentCell(0, 1);
  StringGrid1->setFocus();
}

TFormDetay_Ara::~TFormDetay_Ara() = default;

void TFormDetay_Ara::BitBtn3Click() {
  const QString chosen = ComboBox1->currentText();
  if (chosen.isEmpty()) return;
  // The description row counts too: "Açıklama" is no feature to add.
  for (int r = 0; r < StringGrid1->rowCount(); ++r)
    if (StringGrid1->item(r, 0) && StringGrid1->item(r, 0)->text() == chosen) return;
  const int r = StringGrid1->rowCount();
  StringGrid1->insertRow(r);
  auto* name = new QTableWidgetItem(chosen);
  // Without the editable flag the name stays as chosen; BitBtn1Click reads this cell back as the
  // feature to search for.
  name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  StringGrid1->setItem(r, 0, name);
  StringGrid1->setItem(r, 1, new QTableWidgetItem);
}

void TFormDetay_Ara::BitBtn1Click() {
  // A value still being typed counts: leaving the cell commits it.
  StringGrid1->setCurrentCell(-1, -1);
  // A cell without an item reads as an empty text, which the builder treats as not asked for.
  const auto text = [this](int r) { return StringGrid1->item(r, 1) ? StringGrid1->item(r, 1)->text() : QString(); };
  QVector<QPair<QString, QString>> ozellikler;
  for (int r = 1; r < StringGrid1->rowCount(); ++r)
    ozellikler.append({StringGrid1->item(r, 0) ? StringGrid1->item(r, 0)->text() : QString(), text(r)});
  // Stored before accept(), so the condition is in place by the time the dialog reports its
  // result.
  setProperty("choice", Kosul_Olustur(text(0), ozellikler));
  accept();
}

bool TFormDetay_Ara::eventFilter(QObject* watched, QEvent* event) {
  // Enter on the feature list adds the feature.
  if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      guard([this] { BitBtn3Click(); });
      // Swallowing the key keeps it from travelling on to the dialog, where Enter can press a
      // default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
