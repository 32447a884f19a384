// How the data modules' constructors put the rules on their datasets. Each
// function lives beside the rules it wires (the file named after it) and
// binds that file's event handlers, which stay local to it. Only the data
// modules include this header.
#pragma once

class TDataModule1;
class TDataModule2;

void wireMovementRules(TDataModule1& m);       // Cari_Hareket.cpp: money movements and the ledger
void wireStockEffectRules(TDataModule1& m);    // Stok_Etkile.cpp: document lines and stock totals
void wireChartRules(TDataModule1& m);          // Hesap_Plani.cpp: the chart of accounts
void wireVoucherRules(TDataModule1& m);        // Muhasebe_Fis.cpp: accounting vouchers
void wireServiceFeeRules(TDataModule1& m);     // Servis_Bedelleri.cpp: service fees and their service cards
void wireUserRules(TDataModule1& m);           // Kullanici.cpp: users and their menu rights
void wireImportRules(TDataModule1& m);         // Ithalat.cpp: import-expense files, their expense rows and invoices
void wireCurrencyRules(TDataModule2& m);       // Cari_Hareket.cpp: currencies and their rate history
void wireStockCardRules(TDataModule2& m);      // Stok_Kart.cpp: the stock card (and, through wireUnitRules, its units)
void wireUnitRules(TDataModule2& m);           // Birim.cpp: the card's unit list
void wireAccountCodeFields(TDataModule2& m);   // Hesap_Plani.cpp: the account-code fields of the second module
void wireSerialRules(TDataModule2& m);         // Seri_No.cpp: the card's serial list
void wireStockParameterRules(TDataModule2& m); // Stok_Parametre.cpp: groups, brands, models, warehouses and the card's satellites
void wireAnalysisRules(TDataModule2& m);       // Analiz.cpp: the analysis catalogue
void wireCustomerRules(TDataModule2& m);       // Musteri.cpp: customer cards, the account-code register, employees' register rows
void wireExpenseAccountRules(TDataModule1& m); // Musteri.cpp: the expense accounts' defaults and register rows
void wireMeetingDayRules(TDataModule2& m);     // Gorusme_Gunleri.cpp: the customers' meeting-day schedule
void wirePersonnelRules(TDataModule2& m);     // Personel.cpp: the employee card's details and salary history
void wireDebtWarningRules(TDataModule2& m);    // Kalan_Borc_Uyar.cpp: the remaining-debt limits rows
void wireCurrencyTradeRules(TDataModule1& m);  // Doviz_Alim_Satim.cpp: cash-desk currency trades, bank exchanges
void wireBankAccountRules(TDataModule1& m);    // Banka_Hesap.cpp: bank accounts, their channels, cash desks
void wirePortfolioCardRules(TDataModule2& m);  // Cek_Senet.cpp: the portfolio card
