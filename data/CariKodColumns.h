// How a row of the account-code register Cari_Kod is filled from the card it
// follows: a customer card (Musteri), an employee card (Eleman) or an expense
// account (Genel_Gider). The card rules (data/Musteri.cpp) write one row as a
// card is saved; the repair tools rebuild the whole register from the same
// tables.
#pragma once
#include <QString>
#include <span>

struct RegisterColumn {
  const char* kayit;  // column of Cari_Kod
  const char* kart;   // column of the card
};

enum class RegisterSource { Customer, Employee, ExpenseAccount };

// Register column <- card column; the first pair is always Cari_Kod <- Cari_Kod.
std::span<const RegisterColumn> registerColumns(RegisterSource source);
// The card's table ("Musteri", "Eleman", "Genel_Gider").
QString registerSourceTable(RegisterSource source);
// The register row's Cins ("Müşteri", "Personel", "Genel Giderler").
QString registerKind(RegisterSource source);
