// The print of a transfer voucher. The voucher window previews it for
// "Yazdır" (F4) and designs it for "Çıktı Düzenle":
//
//   if (std::optional<Report> r = Virman_Raporu(kayitNo)) r->preview(this);  // or r->design(this)
//
// The data is one source, one row per line of the voucher (SQLVirman_Alt
// joined to its SQLVirman row, by the line's Kayit_no): the voucher's columns
// by their names and the line's, those the voucher also has with "_1"
// (Kayit_no_1, Doviz_1, Aciklama_1), as the voucher search names them
// (voucherLineColumns, cashbank/vouchers/VirmanAra.h). A voucher without
// lines still prints its header: it is one row whose line columns are empty.
// Amounts carry Fiyat_Formati, Giris_Tar and Vade_Tar "dd.mm.yyyy". Values:
// Unvani (the company's title), DATE.
//
// The shipped template (templates/Virman.kreport) groups the rows by voucher
// (Kayit_no): "Virman No", "Tarih", "Belge No", "Döviz" and "Açıklama" in the
// group's header, a row per line (kind, due date, code, name, surname, debit,
// credit, currency, description), and the voucher's totals, Borc_Toplam and
// Alacak_Toplam, with the local ones, Borc_Toplam_TL and Alacak_Toplam_TL, in
// its footer; the company's title and "VİRMAN FİŞİ" head every page.
#pragma once
#include <QtGlobal>
#include <optional>

class Report;

// The report of voucher `kayitNo` (SQLVirman.Kayit_no): the company's template "Virman.frf" from
// Sistem.Fatura_Yol when there, else the shipped templates/Virman.kreport (its save path then the company's
// folder when Fatura_Yol is set, so the designer saves there; nowhere when Fatura_Yol is empty).
// A number no voucher has gives the report without rows: the designer still lists its columns.
std::optional<Report> Virman_Raporu(qint64 kayitNo);
