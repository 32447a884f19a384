// What the definition commands set up in the window they open: the
// one-column editor TFormStatu and the salary-state editor TFormMaasDurum
// bound to the list of the command instead of the one they are designed on.
//
// A retargeted editor works on a shared dataset of the data modules: the
// dataset is opened (the lists that other windows change behind the data
// module's back are read afresh), the caption set, DBGrid1 bound to the list
// with its first column on the list's field (width 200), and DBEdit1 bound to
// that field. The customer types are called "Müşteri Tipleri" while the
// company runs Sistem.Morva_Mod, "Cari Tipler" otherwise, as the setting is
// when the command runs.
#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "shell/CommandPresets.h"

namespace {

using namespace preset;

const QString kGrid = QStringLiteral("DBGrid1");
const QString kEdit = QStringLiteral("DBEdit1");

PresetSteps retarget(const QString& dataset, const QString& field, const QString& windowCaption, const QString& title,
                     bool readAfresh = false) {
  return {readAfresh ? reopenShared(dataset) : openShared(dataset), caption(windowCaption), bind(kGrid, dataset),
          gridColumn(kGrid, 0, field, title, 200), bind(kEdit, dataset, field)};
}

PresetSteps customerTypes() {
  const QString ds = QStringLiteral("ADOQueryFirma_Tipleri"), field = QStringLiteral("Firma_Tipi");
  const QString mode = QStringLiteral("Morva_Mod"), on = QStringLiteral("True");
  return {openShared(ds),
          whenSetting(mode, on, caption(L("Müşteri Tipleri"))),
          unlessSetting(mode, on, caption(L("Cari Tipler"))),
          bind(kGrid, ds),
          whenSetting(mode, on, gridColumn(kGrid, 0, field, L("Müşteri Tipi"), 200)),
          unlessSetting(mode, on, gridColumn(kGrid, 0, field, L("Cari Tipler"), 200)),
          bind(kEdit, ds, field)};
}

PresetTable buildDefinitionPresets() {
  PresetTable t;
  t.insert(L("AdresTipi1Click"), retarget(L("TableAdresTip"), L("Adres_Tip"), L("Adres Tipi"), L("Adres Tipi")));
  t.insert(L("Semt1Click"), retarget(L("TableSemt"), L("Semt"), L("Semt"), L("Semt")));
  t.insert(L("BavuruSebebi1Click"),
           retarget(L("TableBas_Sebep"), L("Bas_Sebebi"), L("Başvuru Sebebi"), L("Başvuru Sebebi")));
  t.insert(L("TeklifCinsi1Click"),
           retarget(L("TableTeklif_Cinsi"), L("Teklif_Adi"), L("Teklif Türleri"), L("Teklif Adı")));
  t.insert(L("dxBarButton5Click"), retarget(L("ADOQueryKonum"), L("Konum"), L("Konum"), L("Konum"), true));
  t.insert(L("dxBarButton25Click"),
           retarget(L("ADOQueryGenel_Gider_Turu"), L("Genel_Gider_Turu"), L("Genel Gider"), L("Genel Gider Türü")));
  t.insert(L("dxBarButton31Click"),
           retarget(L("ADOQueryBnk_Hesap_Grup"), L("Hesap_Grup_Adi"), L("Banka Hesap Grubu"), L("Banka Hesap Grubu")));
  t.insert(L("dxBarButton41Click"),
           retarget(L("ADOQueryGorusme_Netice"), L("Gorusme_Neticesi"), L("Görüşme Neticesi"), L("Görüşme Neticesi")));
  t.insert(L("dxBarButton42Click"), customerTypes());
  t.insert(L("PARAMETRELERCARCARTPLER1Click"), customerTypes());
  t.insert(L("dxBarButton46Click"),
           retarget(L("ADOQueryIl_Bilgisi"), L("Il_Adi"), L("İl Bilgisi"), L("İl Bilgisi"), true));
  t.insert(L("dxBarButton51Click"),
           retarget(L("ADOQueryServis_Grubu"), L("Servis_Grubu"), L("Servis Grupları"), L("Servis Grupları")));
  t.insert(L("dxBarButton61Click"),
           retarget(L("ADOQueryStk_Isl_Tp"), L("Stok_Islem_Tipi"), L("Stok İşlem Tipi"), L("İşlem Tipi"), true));
  // The product features in the salary-state editor: the feature text and
  // its "Genel" flag in place of the state and its premium flag; the column
  // keeps its designed width.
  const QString features = QStringLiteral("TableOzellik");
  t.insert(L("rnzellikleri1Click"),
           {openShared(features), caption(L("Ürün Özellikleri")), bind(kGrid, features),
            gridColumn(kGrid, 0, L("Ozellik"), L("Özellik"), -1), bind(kEdit, features, L("Ozellik")),
            bind(QStringLiteral("DBCheckBox1"), features, L("Genel"))});
  return t;
}

}  // namespace

const PresetTable& definitionCommandPresets() {
  static const PresetTable table = buildDefinitionPresets();
  return table;
}
