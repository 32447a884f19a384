// The prints of a repair form.
#pragma once

class Ariza_Formu;
class QWidget;

// "Yazdır": the form's template (or one of the kind's extra templates) in
// the preview.
void Ariza_Yazdir(Ariza_Formu& form, QWidget* owner);
// The right click on "Yazdır": the form's template in the designer.
void Ariza_Tasarla(Ariza_Formu& form, QWidget* owner);
// "Talep Formu Çıkart" of the parts window: the parts request template.
void Talep_Formu_Cikart(Ariza_Formu& form, QWidget* owner);
