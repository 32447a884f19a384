// The main window: the MDI frame that hosts the shared routines every window
// calls (queries by key lists, the operation log) and the notification panel.
#pragma once
#include <QString>

#include "platform/Frame.h"
#include "shell/Globals.h"

class Connection;
class Dataset;
class QFrame;
class QLabel;
class QTimer;

class TFormAnaForm : public MainFrame {
  Q_OBJECT
 public:
  explicit TFormAnaForm(QWidget* parent = nullptr);
  ~TFormAnaForm() override;

  // Points query at table: "Select <fields> From <table>" with one
  // parameterised condition per key of the ';'-separated keys and values
  // (an empty value also matching NULL; with useLike "like" and the value
  // followed by "%"), ordered by the keys with orderByKeys (by orderBy when
  // given), and opens it. Returns whether wantCount is set and a row was
  // found. An empty value list is refused: every row is Sorgu_Ac_Tumu. Names
  // are checked against the catalogue (data/QueryLists.h).
  static bool Sorgu_Ac(Connection& connection, const QString& table, Dataset& query, const QString& keys,
                       const QString& values, bool wantCount = true, const QString& fields = QStringLiteral("*"),
                       bool useLike = false, bool orderByKeys = false, const QString& orderBy = {});
  // Every row of the table; with fields "Top 1 *" the first one, which
  // readies a posting dataset for appending.
  static bool Sorgu_Ac_Tumu(Connection& connection, const QString& table, Dataset& query, bool wantCount = true,
                            const QString& fields = QStringLiteral("*"), const QString& orderBy = {});

  // Deletes the rows of table that match the keys and values, on
  // DataModule2->ADOQuerySil. An empty value list is refused: emptying a
  // table is Kayit_Sil_Tumu.
  static void Kayit_Sil(Connection& connection, const QString& table, const QString& keys, const QString& values);
  static void Kayit_Sil_Tumu(Connection& connection, const QString& table);

  // Asks whether the pending change of query is to be saved; Yes posts it,
  // No cancels it. Returns true when it was saved. A save that fails is
  // cancelled after its reason was shown.
  static bool Kaydetme_Sor(Dataset& query, const QString& subject);
  static int Kayit_Sayisi(Dataset& dataSet);

  // Appends one row to the operation log (Logfile); date, time and the
  // current staff code are filled when the row is created.
  static void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar = 0,
                      const QString& birimT = {}, double kalanMiktar = 0);

  // Shows the notification panel with a title and a text at once, and hides
  // it after the given seconds (none: a timer already running hides it).
  void Bilgi_Goster(const QString& text, const QString& title, double seconds = 1,
                    const QString& fontName = QStringLiteral("MS Sans Serif"), int colour = 0, int fontSize = 12);

  QFrame* Panel1;
  QLabel* Label1;  // title
  QLabel* Label2;  // text
  QTimer* Timer1;

  void Timer1Timer();
};

extern TFormAnaForm* FormAnaForm;
