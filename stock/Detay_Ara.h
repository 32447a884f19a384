// The stock search's detailed criteria ("Detaylı Ara"): a text to find in
// the card's description and values to find in chosen features of it. On
// OK the window's choice is the condition the search lists by (a
// QVariantHash, see Kosul_Olustur); the search adds its service condition
// and orders by name.
#pragma once
#include <QDialog>
#include <QPair>
#include <QVariantHash>
#include <QVector>

class QComboBox;
class QPushButton;
class QTableWidget;

class TFormDetay_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDetay_Ara(QWidget* parent = nullptr);
  ~TFormDetay_Ara() override;

  QComboBox* ComboBox1;       // feature names (Ozellik_Tek), "Özellik &Adı"
  QPushButton* BitBtn3;       // adds the chosen feature
  QTableWidget* StringGrid1;  // row 0 "Açıklama", then one row per feature
  QPushButton* BitBtn1;       // "OK (F2)"
  QPushButton* BitBtn2;       // "İptal (Esc)"

  // Adds the feature chosen in ComboBox1, unless the grid holds it already.
  void BitBtn3Click();
  // Puts the condition of the grid into the "choice" property and accepts.
  void BitBtn1Click();

  // The condition for a description text and (feature, value) pairs, as
  // {"where": condition on Stok with :named parameters, "params": name ->
  // value}. Every text is a bound value matched as contained text ('%', '_'
  // and apostrophes are plain characters); pairs without a value are left
  // out; a card must have every feature asked for. With neither a
  // description nor a value, the condition holds for every card.
  static QVariantHash Kosul_Olustur(const QString& aciklama, const QVector<QPair<QString, QString>>& ozellikler);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A LIKE pattern matching texts that contain the text, with '!' as the
// escape character of the statement (" ESCAPE '!'").
QString containsPattern(const QString& text);
