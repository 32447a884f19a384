// The instalment plan of a card payment: how a collection channel
// (Banka_Hesap_Durum) splits a gross card amount into instalments with their
// value dates and what the customer and the bank leave of each share. The
// channel chooser previews a plan and the receipt stores one from the same
// routine, so the two always agree.
#pragma once
#include <QDate>
#include <QString>
#include <QVector>

class Dataset;

// The columns of a channel row the plan reads.
struct Kart_Kanali {
  double Visa_Oran = 0;      // the bank's commission, percent
  double Mus_Visa_Oran = 0;  // the customer's card rate, percent
  int Vade_Gun = 0;          // value-date distance in days
  QString Odeme_Tar_Sekli;   // value-date rule ("Gün", "Her Ayın", "Gelecek Ayın", "Ay Sonu")
  int Taksit_Arasi_Gun = 0;  // fixed day of the later instalments when they fall whole months apart
  QString Tatil_Politikasi;  // holiday rule
  bool Tam_Ay = false;       // instalments whole months apart
};

// The channel columns of the current row of `channels` (a dataset over
// Banka_Hesap_Durum).
Kart_Kanali Kart_Kanali_Oku(const Dataset& channels);

struct Kart_Taksiti {
  int Taksit = 0;            // 1 … n
  QDate Bnk_Vade;            // the day the bank pays it
  double Pay = 0;            // the gross share: brut / n
  double Fiyat = 0;          // the share less the customer's rate
  double Bnk_Ytn_Fiyat = 0;  // the share less the bank's commission
};

// `n` instalments (0 counts as 1) of the gross amount `brut` taken on `tarih`:
// the first falls on the channel's value date of `tarih`, each later one
// whole months or Vade_Gun days further, moved off holidays by the channel's
// rule. A gross amount of 0 gives no instalments.
QVector<Kart_Taksiti> Taksit_Plani(const Kart_Kanali& kanal, int n, double brut, const QDate& tarih);
