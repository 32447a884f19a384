// The migration tool: one button per job that brings the data of a former
// system over (import/Morva_Isleri.h), the progress label, and the text
// routines the jobs share.
#pragma once
#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;

class TFormMorva_Conv : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMorva_Conv(QWidget* parent = nullptr);
  ~TFormMorva_Conv() override;

  // Texts of DOS-era sources, code page 857 bytes that were read as
  // Windows-1254 text (SourceRow::raw): the DOS letters put right, upper-
  // cased the Turkish way and trimmed. The DOS "ç" and "ö" (0x87, 0x94)
  // are left as they are.
  static QString Metin_Duzelt(const QByteArray& text);
  // `text` with "0" put in front up to `width` characters; a text that long
  // or longer as it is.
  static QString Sifir_Doldur(const QString& text, int width);

  QLabel* Label1;  // "<rows>/<row in work>"
};
