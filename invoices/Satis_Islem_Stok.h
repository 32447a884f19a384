// The invoice's own steps around the stock of its lines, on the open
// invoice (Fatura_Belgesi): the colour and size rows of a line whose unit
// changed, the negative-stock check of a quantity about to be taken into
// the invoice from the open orders, and the after-save of every line of an
// invoice a delivery note has just become. The stock totals and the line's
// picture link are the document engine's (the kind's stokYonu and
// kartResimleri).
#pragma once
#include <QString>

class Fatura_Belgesi;

// After a line's unit changed: each of its colour and size rows (Renk_Beden)
// takes the line's item again and its signed quantity Y_Miktar in the new
// unit, as the rows' own save makes it (data/Renk_Beden.h).
void Renk_Beden_Birim_Degisti(Fatura_Belgesi& fatura);

// Whether taking `miktar` of item `kod` in unit `birim` from warehouse `depo`
// into the open invoice would take the stock below zero: the line rule of
// Sistem.Sifir_Alti "İzin Verme" for an invoice whose lines go out under a
// profile that moves stock. True after the notice that refuses it ("Eksi
// Stok", or with Sistem.Depo_Kontrolu "True" "Depodaki Eksi Stok": the
// warehouse row, missing or short); false when the quantity may be taken.
bool Eksi_Stok_Kontrol(Fatura_Belgesi& fatura, const QString& kod, const QString& birim, const QString& depo,
                       double miktar);

// The after-save of every line of the open invoice, first to last, as if
// each had just been saved unchanged (Ticari_Belge::Satir_Kaydet_Sonrasi
// with the line's own values as its previous ones): what a delivery note's
// conversion asks of the invoice window (extra "Satir_Kayitlari"). The
// lines' extension rows, the audit rows, the invoice's own line steps and
// the header's totals, written once at the end; a line outside stock moves
// none. One transaction; the line current before stays current.
void Satir_Kayitlari(Fatura_Belgesi& fatura);
