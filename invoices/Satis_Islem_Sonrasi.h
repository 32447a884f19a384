// The follow-ups of an invoice header's save, after its account rows and
// instalments (Fatura_Belgesi::Baslik_Sonrasi), each inside the save's
// transaction; what they ask or warn waits for its commit (afterCommit):
//
//   Siparis_Tespiti        a new sale's customer has open orders: the user
//                          is asked whether to see them
//   Eksik_Kurlari_Ekle     the invoice's rate rows gain the currencies it
//                          lacks, at today's rates
//   Risk_Kontrolu          the customer's credit limit, checked on the
//                          committed balance
//   Irsaliyelere_Fatura_No the delivery notes the invoice took carry its
//                          number and date
//
// and the re-posting of the invoice's own account rows (Cari_Kaydi_Yenile)
// after the invoice took delivery notes.
#pragma once
#include <QVariantMap>
#include <functional>

class Fatura_Belgesi;
class QWidget;

// Asked once the save of a new header of a kind with siparisTespiti is
// committed, with Sistem.Siparis_Kontrolu "True", outside a batch of lines:
// when the customer (Musteri_No) has order lines still open (Miktar − Iade
// above 0, on headers whose Irsaliye is "Sipariş" and whose kind ends in
// "Sipariş"): "Aktif Carinin Siparişi Olduğu Tespit Edildi! Cariye Ait
// Siparişleri Görmek İstiyormusunuz...?" ("Sipariş Tespiti"). Yes runs
// Siparis_Toplamlari_Ac when the orders' window has set it.
void Siparis_Tespiti(Fatura_Belgesi& fatura);
extern std::function<void(Fatura_Belgesi&)> Siparis_Toplamlari_Ac;

// Every currency of Para the invoice has no Islem_Kur row of is added at
// its rate in Para; the rows it has keep their rates.
void Eksik_Kurlari_Ekle(Fatura_Belgesi& fatura);

// With Sistem.Risk_Izin "True", on a kind with riskDenetlenir: once the save
// is committed, the customer's (Cari_Kod) balance against the credit limit
// (TDataModule1::Risk_Kont, which warns). The save stands either way.
void Risk_Kontrolu(Fatura_Belgesi& fatura);

// An invoice made from delivery notes (Faturalandi "FATURALANDI" or
// "FATURALANDI1") whose number is new or changed by this save: the notes
// its lines came from (Irsaliye_No) take its Fatura_No and Fatura_Tarih.
void Irsaliyelere_Fatura_No(Fatura_Belgesi& fatura);

// Brings the saved invoice's own account rows (VAT, down payment, the plan
// unless it is per line) in line with its header, in one transaction.
// Nothing for a cancelled invoice, a profile that does not post to the
// account, a sale its order posted already (siparisleCarilesir with
// Ana_Sistem2.Siparile_Carilestir "True" and Siparis_K "S"), or an invoice
// with payment rows (Kapali_Fatura). A refusal rolls it back whole.
void Cari_Kaydi_Yenile(Fatura_Belgesi& fatura);

// "Dışardan Bilgi Al": the data-terminal import (TFormDepo_Sayac) on the
// invoice's lines, modal over owner, in the invoice's mode "Satış".
void Disardan_Bilgi_Al(Fatura_Belgesi& fatura, QWidget* owner);
