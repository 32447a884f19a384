// The invoice's print: the print itself over the document print form
// (data/Fatura_Isl.h), its extra templates, the template designer, the
// extra report and the earlier invoices of the current line's item. The
// invoice window's commands call these on its open document.
#pragma once
#include <QString>
#include <QStringList>

class CommandKeys;
class QMenu;
class QWidget;
class Ticari_Belge;

// The index of the printer named `name` in the system's printer list; -1
// (the default printer) for an empty name or one not installed. The list
// is the system's unless given (tests give their own).
int Yazici_Sirasi(const QString& name);
int Yazici_Sirasi(const QString& name, const QStringList& printers);

// Prints the invoice on screen with template `sablon` on printer `yazici`
// (an index of the system's printer list, -1: the default printer):
// 1. a pending line edit, then a pending header edit, is saved (a refusal
//    ends the print);
// 2. with Sistem.Onc_Seri_No_Kont "True" and a posting profile posting
//    stock, lines of serial items whose serial count differs from their
//    quantity are listed in "Seri Denetim" (TFormSiparis_Teklif) and the
//    print ends there, nothing written;
// 3. an invoice printed before asks "Bu Fatura Daha Önce Çıkarılmış Tekrar
//    Fatura Çıkartmak İstiyormusunuz...?" (caption "Fatura"); No ends it;
// 4. the print-extras row is written (Fatura_Isl_Yaz, invoice extras); a
//    balance left empty for a missing rate is told ("Döviz Kuru");
// 5. with Sistem.Uretim_Mod "True" the produced products are gathered
//    (Uretilen_Urun_Topla, report table Uretilen_Fatura);
// 6. the template: `sablon`, else the kind's Islem_Turu.Rapor_Adi, else
//    "Fatura", loaded from Sistem.Fatura_Yol (a missing one is warned of,
//    caption "Fatura Yolu", and the shipped one of the name prints);
//    with Sistem.Gruplama_Fatura "True" the lines grouped by item come
//    along (Fat_Grup.*); KALAN is the header's Kalan_Miktar and Kalan_Borc
//    its words;
// 7. with Sistem.Fatura_Text "False" the template "Fatura" prints at once on
//    the printer; every other case shows the preview.
// Returns true when the report ran (previewed or printed).
bool Fatura_Yazdir(Ticari_Belge& belge, const QString& sablon, int yazici, QWidget* owner);

// "Yazdır" (F4): Fatura_Yazdir with the kind's template, on the default
// printer.
void Yazdir1Click(Ticari_Belge& belge, QWidget* owner);
// "Diğer Evrak Dökümleri" (Ctrl+F3): the kind's extra templates (Evrak_Dokum
// rows of the kind) in the one-column picker "Evrak Döküm"; the chosen one
// (Dosya_Adi) prints on the printer its Printer_Blg names, the default one
// when that is empty or not installed.
void dxBarButton3Click(Ticari_Belge& belge, QWidget* owner);
// "Fatura Düzenle" (Ctrl+Alt+M): the designer on the kind's template
// (Rapor_Adi, else "Fatura"); a missing file is warned of ("Fatura Yolu")
// and the shipped one of the name is designed, to be saved in the folder.
void FaturaDzenle1Click(Ticari_Belge& belge, QWidget* owner);
// "Ek Raporlar": the preview of the template "Ek_Rapor" of the report
// folder, silently the shipped one when it is missing; Kalan_Borc is the
// words of the header's Kalan_Miktar rounded (halves to even).
void Ek_RaporClick(Ticari_Belge& belge, QWidget* owner);
// "Ürüne Ait Önceki Faturalar" (Ctrl+Alt+O): a pending line is saved; the
// earlier invoices of the header's customer and the line's item
// (TFormOnc_Fatura), modal.
void dxBarButton2Click(Ticari_Belge& belge, QWidget* owner);

// The words of a remaining amount (the value "Kalan_Borc" templates read).
QString Kalan_Borc_Yazisi(double kalanMiktar);

// The print commands of the invoice window besides "Yazdır": "Fatura
// Düzenle" into the record menu `kayit`, the others (Ctrl+F3, Ctrl+Alt+O
// and "Ek Raporlar") into `diger`.
void Yazdir_Komutlari(Ticari_Belge& belge, QWidget* window, CommandKeys& keys, QMenu* kayit, QMenu* diger);
