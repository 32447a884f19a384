// The check of a quote, order or delivery note against its document model
// before it is printed: a model (Teklif_Siparis_Modeli_Alt rows of one
// Teklif_Turu) names the stock groups a document of that model must or may
// contain.
#pragma once
#include <QString>

class Dataset;

// Checks the lines (their field Grup) against the model rows named
// teklifTuru and returns "EVET" when the document may be printed, "HAYIR"
// when it may not.
//
// Each model row, in the order the rows were entered, takes the first line
// of its group (Stok_Grubu) that no earlier row took; so two rows of one
// group need two lines of it. A row that finds none is missing: "Gerekli"
// when its Gereklilik is "True", else "Opsiyonel".
// - Nothing missing: "EVET".
// - A required row missing: the model window TFormSiparis_Teklif ("Evrak
//   Modeli") lists the missing rows, modally; "HAYIR".
// - Only optional rows missing: the question "Evraklarınızda Opsiyonel
//   Olması Gerek Stoklara Rastlanmamıştır...!" / "Görmek İstermisiniz...?"
//   ("Opsiyonel Ürün"): No gives "EVET"; Yes shows the list and gives
//   "HAYIR".
// The model rows are read through DataModule2->ADOQueryTeklif_Modeli, which
// stays on them. The lines are read where they stand: the dataset's current
// row, its state and its controls are left alone. A closed lines dataset is
// a document without lines.
QString Teklif_Modeli_Kont(Dataset& lines, const QString& teklifTuru);
