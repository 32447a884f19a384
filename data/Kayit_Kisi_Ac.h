// The contact person a document's reference number points to.
#pragma once

// Re-points DataModule1->TableKisiler at the Kayit_Kisi row whose Kayit_no
// is kayitNo ("Select * From Kayit_Kisi Where Kayit_no=:Kayit_No", the
// number bound) and opens it; no row when there is none. A TableKisiler
// holding a change not yet saved is refused (UserError) and keeps it.
void Kayit_Kisi_Ac(double kayitNo);
