#include <gtest/gtest.h>

#include <QScopedValueRollback>

#include "data/Globals.h"
#include "data/Yuvarla.h"

namespace {

struct Durum {
  double x;
  int hane;
  double beklenen;
};

TEST(Yuvarla, RoundsOnTheDecimalDigits) {
  const Durum durumlar[] = {
      {2.345, 2, 2.35},       // binary 2.34499..., written 2.345
      {1.005, 2, 1.01},       // binary 1.00499..., written 1.005
      {0.995, 2, 1.0},        // the carry runs into the whole part
      {9.9996, 3, 10.0},      //
      {0.004, 2, 0.0},        // below half of the last place
      {0.005, 2, 0.01},       // exactly half of it
      {0.0004, 2, 0.0},       // all digits below the places
      {123.4, 2, 123.4},      // already at the places
      {1e20, 2, 1e20},        //
      {-2.3456, 3, -2.345},   // negatives are cut toward zero
      {-2.3454, 3, -2.345},   //
      {-10.0, 3, -10.0},      // a value at the places stays
      {-0.0004, 2, 0.0},      //
      {236.0, 0, 236.0},      //
      {235.5, 0, 236.0},      //
  };
  for (const Durum& d : durumlar) EXPECT_DOUBLE_EQ(Yuvarla(d.x, d.hane), d.beklenen) << d.x << " @" << d.hane;
}

TEST(Yuvarla, SettingsOfZeroDecimalsLeaveValuesAlone) {
  QScopedValueRollback<short> tutar(Ayar_Yuvarla, short(0)), fiyat(Ayar_Fiyat_Yuvarla, short(0));
  EXPECT_DOUBLE_EQ(Tutar_Yuvarla(2.3456), 2.3456);
  EXPECT_DOUBLE_EQ(Fiyat_Yuvarla(2.3456), 2.3456);
  Ayar_Yuvarla = 2;
  Ayar_Fiyat_Yuvarla = 3;
  EXPECT_DOUBLE_EQ(Tutar_Yuvarla(2.3456), 2.35);
  EXPECT_DOUBLE_EQ(Fiyat_Yuvarla(2.3456), 2.346);
}

}  // namespace
