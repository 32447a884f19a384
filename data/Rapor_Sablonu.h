// The report template a list or report window prints with: the company's
// own in its report folder (Sistem.Fatura_Yol), else the one the program
// ships under the same name, which the designer then saves into the
// company's folder, never into the program.
#pragma once
#include <QString>

#include "platform/Report.h"

// "Kasa", "Kasa.frf" and "Kasa.kreport" name the same template. Throws
// UserError "Lütfen <file> Dosyasının Varlığını Kontrol Ediniz...?" when
// neither the company nor the program has it.
Report Rapor_Sablonu(const QString& name);
