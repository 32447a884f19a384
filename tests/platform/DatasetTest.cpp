#include "platform/Dataset.h"

#include <QDialog>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/Frame.h"

#include "TestDatabase.h"

namespace {

class DatasetTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    const Dialect& d = db->dialect();
  // Hand-made, not the model's Musteri and Adres: the platform layer is tested without the schema.
    db->exec(QStringLiteral("CREATE TABLE Musteri (%1, Kod %2 NOT NULL, Ad %3, Bakiye %4, Tarih %5, Not_Metni %6)")
                 .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                      d.columnType(FieldType::String, 30), d.columnType(FieldType::Float),
                      d.columnType(FieldType::DateTime), d.columnType(FieldType::Memo)));
    db->exec(QStringLiteral("CREATE UNIQUE INDEX Musteri_Kod ON Musteri (Kod)"));
    db->exec(QStringLiteral("CREATE TABLE Adres (%1, Musteri_Kod %2, Adres %3)")
                 .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                      d.columnType(FieldType::String, 60)));
    db->exec(QStringLiteral("CREATE TABLE Hareket (%1, Musteri_Kod %2, Tutar %3)")
                 .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                      d.columnType(FieldType::Float)));
    const struct {
      const char* kod;
      const char* ad;
      double bakiye;
    } rows[] = {{"M001", "Işık Ticaret", 150.5}, {"M002", "istanbul Gıda", 0}, {"M003", "Çınar Yapı", -20}};
    for (const auto& r : rows)
      db->exec(QStringLiteral("INSERT INTO Musteri (Kod, Ad, Bakiye) VALUES (:K, :A, :B)"),
               {{QStringLiteral("K"), QString::fromUtf8(r.kod)},
                {QStringLiteral("A"), QString::fromUtf8(r.ad)},
                {QStringLiteral("B"), r.bakiye}});
    for (const char* a : {"M001:Merkez", "M001:Şube", "M003:Depo"}) {
      const QStringList p = QString::fromUtf8(a).split(QLatin1Char(':'));
      db->exec(QStringLiteral("INSERT INTO Adres (Musteri_Kod, Adres) VALUES (:K, :A)"),
               {{QStringLiteral("K"), p[0]}, {QStringLiteral("A"), p[1]}});
    }
  }

  int count(const QString& table) {
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
  }

  // Records every dataset event by name.
  void record(Dataset& ds, QStringList& log) {
    auto on = [&log](const char* name) { return [&log, name](Dataset&) { log << QString::fromLatin1(name); }; };
    ds.beforeOpen = on("BeforeOpen");
    ds.afterOpen = on("AfterOpen");
    ds.beforeInsert = on("BeforeInsert");
    ds.onNewRecord = on("OnNewRecord");
    ds.afterInsert = on("AfterInsert");
    ds.beforeEdit = on("BeforeEdit");
    ds.afterEdit = on("AfterEdit");
    ds.beforePost = on("BeforePost");
    ds.afterPost = on("AfterPost");
    ds.beforeCancel = on("BeforeCancel");
    ds.afterCancel = on("AfterCancel");
    ds.beforeDelete = on("BeforeDelete");
    ds.afterDelete = on("AfterDelete");
    ds.beforeScroll = on("BeforeScroll");
    ds.afterScroll = on("AfterScroll");
  }
};
BALMO_ON_BOTH_ENGINES(DatasetTest);

QStringList names(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* s : list) out << QString::fromLatin1(s);
  return out;
}

// A change made through an EditScope is saved by post(); one given up on the
// way (an exception, an early return) leaves the dataset browsing as before.
TEST_P(DatasetTest, AnEditScopeCancelsUnlessPosted) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  ds.open();
  try {
    EditScope row(ds);
    ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Yarım"));
    throw DatabaseError(QStringLiteral("kural"));
  } catch (const DatabaseError&) {
  }
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(ds.field(QStringLiteral("Ad")).asString(), QStringLiteral("Işık Ticaret"));

  {
    EditScope row(ds, EditScope::Append);
    ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M009"));
  }
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(count(QStringLiteral("Musteri")), 3);

  {
    EditScope row(ds, EditScope::Append);
    ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M009"));
    row.post();
  }
  EXPECT_EQ(count(QStringLiteral("Musteri")), 4);
  // A refused save leaves the row editing as the user left it, for the scope
  // to give up when the error passes it.
  try {
    EditScope row(ds, EditScope::Append);
    ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M009"));  // the unique index refuses it
    row.post();
    FAIL() << "the duplicate code was saved";
  } catch (const DatabaseError&) {
  }
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(count(QStringLiteral("Musteri")), 4);
}

// After-post rules still see the values the row had before the save (empty
// for a new row); listeners hear Posted once the save is committed, never
// after a refused one.
TEST_P(DatasetTest, AfterPostSeesTheOldValuesAndListenersHearTheSave) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  QStringList seen;
  ds.afterPost = [&seen](Dataset& d) {
    const Field& ad = d.field(QStringLiteral("Ad"));
    seen << ad.oldValue().toString() + QStringLiteral(" -> ") + ad.asString();
  };
  int posted = 0;
  ds.addListener([&posted](DataEvent e, Field*) { posted += e == DataEvent::Posted; });
  ds.open();
  ds.edit();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Işık Ltd"));
  ds.post();
  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M010"));
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Yeni"));
  ds.post();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Işık Ticaret -> Işık Ltd"), QStringLiteral(" -> Yeni")}));
  EXPECT_EQ(posted, 2);
  // Outside the save the old value is the current one again.
  EXPECT_EQ(ds.field(QStringLiteral("Ad")).oldValue().toString(), QStringLiteral("Yeni"));

  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M010"));  // refused: the code is taken
  EXPECT_THROW(ds.post(), DatabaseError);
  ds.cancel();
  EXPECT_EQ(posted, 2);
}

}  // namespace

TEST_P(DatasetTest, EventsFireInOrder) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  QStringList log;
  record(ds, log);

  ds.open();
  EXPECT_EQ(log, names({"BeforeOpen", "AfterOpen", "AfterScroll"}));

  log.clear();
  ds.append();
  EXPECT_EQ(log, names({"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M004"));
  log.clear();
  ds.post();
  EXPECT_EQ(log, names({"BeforePost", "AfterPost"}));

  log.clear();
  ds.edit();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Yeni"));
  ds.cancel();
  EXPECT_EQ(log, names({"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));

  log.clear();
  ds.deleteRecord();
  EXPECT_EQ(log, names({"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
  EXPECT_EQ(count(QStringLiteral("Musteri")), 3);

  // Moving while editing saves the record first.
  ds.first();
  ds.edit();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Işık Ltd"));
  log.clear();
  ds.next();
  EXPECT_EQ(log, names({"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Ad FROM Musteri WHERE Kod = 'M001'")).toString(), QStringLiteral("Işık Ltd"));
}

TEST_P(DatasetTest, AppendGetsTheEngineKeyAndDefaults) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri LIMIT 1"));
  ds.open();
  ds.onNewRecord = [](Dataset& d) { d.field(QStringLiteral("Bakiye")).setValue(0.0); };
  ds.append();
  EXPECT_FALSE(ds.modified());  // defaults from OnNewRecord do not count as changes
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M010"));
  ds.field(QStringLiteral("Tarih")).setValue(QDate(2024, 5, 17));
  ds.post();
  const qint64 key = ds.field(QStringLiteral("Kayit_No")).asInteger();
  EXPECT_GT(key, 3);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Kod FROM Musteri WHERE Kayit_No = :K"), {{QStringLiteral("K"), key}}).toString(),
            QStringLiteral("M010"));
  EXPECT_EQ(ds.field(QStringLiteral("Tarih")).asDateTime(), QDateTime(QDate(2024, 5, 17), QTime(0, 0)));

  // Re-pointing a one-row dataset at a record, then editing it.
  ds.setSql(QStringLiteral("SELECT * FROM Musteri WHERE Kod = :Kod"));
  ds.setParam(QStringLiteral("Kod"), QStringLiteral("M002"));
  ds.open();
  ASSERT_EQ(ds.recordCount(), 1);
  ds.edit();
  ds.field(QStringLiteral("Bakiye")).setValue(QStringLiteral("1.234,56"));  // as typed
  ds.post();
  EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT Bakiye FROM Musteri WHERE Kod = 'M002'")).toDouble(), 1234.56);

  // Edit on an empty dataset appends.
  ds.setParam(QStringLiteral("Kod"), QStringLiteral("YOK"));
  ds.close();
  ds.open();
  ds.edit();
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  ds.cancel();
}

TEST_P(DatasetTest, RefusedPostKeepsTheUsersValues) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  ds.open();

  // A duplicate code is refused by the unique index.
  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M001"));
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Kopya"));
  EXPECT_THROW(ds.post(), DatabaseError);
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  EXPECT_EQ(ds.field(QStringLiteral("Ad")).asString(), QStringLiteral("Kopya"));
  EXPECT_EQ(ds.recordCount(), 3);
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M009"));
  ds.post();
  EXPECT_EQ(count(QStringLiteral("Musteri")), 4);

  // A required field left empty.
  ds.append();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Kodsuz"));
  try {
    ds.post();
    FAIL() << "posted without a code";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains(QLatin1String("Kod"), Qt::CaseInsensitive)) << e.message().toStdString();
  }
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  ds.cancel();

  // A check before the save refuses silently.
  ds.beforePost = [](Dataset& d) {
    if (d.field(QStringLiteral("Bakiye")).asFloat() < 0) abortOperation();
  };
  ASSERT_TRUE(ds.locate(QStringLiteral("Kod"), QStringLiteral("M002")));
  ds.edit();
  ds.field(QStringLiteral("Bakiye")).setValue(-5.0);
  EXPECT_THROW(ds.post(), Abort);
  EXPECT_EQ(ds.state(), DatasetState::Edit);
  EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("Bakiye")).asFloat(), -5.0);
  EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT Bakiye FROM Musteri WHERE Kod = 'M002'")).toDouble(), 0.0);
  ds.cancel();
  EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("Bakiye")).asFloat(), 0.0);
}

// A text longer than its column is refused before anything is written, with
// the same Turkish message on both engines (SQLite would store it whole,
// PostgreSQL refuse it in English), and the row stays as the user left it.
TEST_P(DatasetTest, ATextLongerThanItsColumnIsRefusedAlikeOnBothEngines) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  ds.open();
  struct Case {
    const char* field;
    QString value;
    bool inserting;
    const char* message;  // empty: saved
  } cases[] = {
      {"Ad", QStringLiteral("Ç").repeated(31), true, "Ad alanı en çok 30 karakter alabilir."},
      {"Kod", QStringLiteral("M1234567890"), true, "Kod alanı en çok 10 karakter alabilir."},
      {"Ad", QStringLiteral("Ş").repeated(31), false, "Ad alanı en çok 30 karakter alabilir."},
      // Characters, not bytes or UTF-16 units, count.
      {"Ad", QStringLiteral("Ğ").repeated(30), false, ""},
      {"Ad", QString::fromUtf8("\xF0\x9F\x93\xA6").repeated(30), false, ""},
      {"Not_Metni", QStringLiteral("x").repeated(5000), false, ""},  // no width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value.size()));
    const QString field = QString::fromLatin1(c.field);
    if (c.inserting) {
      ds.append();
      ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M100"));
    } else {
      ASSERT_TRUE(ds.locate(QStringLiteral("Kod"), QStringLiteral("M002")));
      ds.edit();
    }
    ds.field(field).setValue(c.value);
    const QString before =
        db->scalar(QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(MAX(length(Ad)), 0) FROM Musteri")).toString();
    if (*c.message) {
      try {
        ds.post();
        ADD_FAILURE() << "saved";
      } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
      }
      EXPECT_EQ(ds.state(), c.inserting ? DatasetState::Insert : DatasetState::Edit);
      EXPECT_EQ(ds.field(field).asString(), c.value);
      EXPECT_EQ(
          db->scalar(QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(MAX(length(Ad)), 0) FROM Musteri")).toString(),
          before);
      ds.cancel();
    } else {
      ds.post();
      EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM Musteri WHERE Kod = 'M002'").arg(field)).toString(), c.value);
    }
  }
  // A label names the field as the window shows it.
  ds.field(QStringLiteral("Ad")).displayLabel = QStringLiteral("Ünvanı");
  ds.edit();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("a").repeated(31));
  const std::optional<UserError> refused = [&]() -> std::optional<UserError> {
    try {
      ds.post();
    } catch (const UserError& e) {
      return e;
    }
    return std::nullopt;
  }();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->message(), QStringLiteral("Ünvanı alanı en çok 30 karakter alabilir."));
  ds.cancel();
}

TEST_P(DatasetTest, FollowUpWritesAreSavedWithTheRowOrNotAtAll) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  bool failFollowUp = true;
  ds.afterPost = [&](Dataset& d) {
    db->exec(QStringLiteral("INSERT INTO Hareket (Musteri_Kod, Tutar) VALUES (:K, :T)"),
             {{QStringLiteral("K"), d.field(QStringLiteral("Kod")).value()},
              {QStringLiteral("T"), d.field(QStringLiteral("Bakiye")).value()}});
    if (failFollowUp) throw DatabaseError(QStringLiteral("defter yazılamadı"));
  };
  ds.open();
  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M020"));
  ds.field(QStringLiteral("Bakiye")).setValue(75.0);
  EXPECT_THROW(ds.post(), DatabaseError);
  EXPECT_EQ(count(QStringLiteral("Musteri")), 3);
  EXPECT_EQ(count(QStringLiteral("Hareket")), 0);
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  EXPECT_EQ(ds.recordCount(), 3);

  failFollowUp = false;
  ds.post();
  EXPECT_EQ(count(QStringLiteral("Musteri")), 4);
  EXPECT_EQ(count(QStringLiteral("Hareket")), 1);

  // A cascade before the delete goes with the delete.
  ds.beforeDelete = [&](Dataset& d) {
    db->exec(QStringLiteral("DELETE FROM Hareket WHERE Musteri_Kod = :K"), {{QStringLiteral("K"), d.field(QStringLiteral("Kod")).value()}});
  };
  ds.afterDelete = [](Dataset&) { throw DatabaseError(QStringLiteral("silme sonrası hata")); };
  ASSERT_TRUE(ds.locate(QStringLiteral("Kod"), QStringLiteral("M020")));
  EXPECT_THROW(ds.deleteRecord(), DatabaseError);
  EXPECT_EQ(count(QStringLiteral("Hareket")), 1);
  EXPECT_EQ(ds.recordCount(), 4);
  EXPECT_EQ(ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("M020"));
}

TEST_P(DatasetTest, AnEventThatReopensAndThenFailsLeavesTheDatabaseRows) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  ds.afterPost = [](Dataset& d) {
    d.close();
    d.open();  // sees the new row inside the transaction
    throw DatabaseError(QStringLiteral("sonraki kayıt yazılamadı"));
  };
  ds.open();
  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M050"));
  EXPECT_THROW(ds.post(), DatabaseError);
  EXPECT_EQ(count(QStringLiteral("Musteri")), 3);
  EXPECT_EQ(ds.recordCount(), 3);  // read again after the rollback
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  EXPECT_EQ(ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("M050"));

  ds.cancel();
  ds.afterPost = nullptr;
  ds.beforeDelete = [](Dataset& d) {
    d.close();
    d.open();
  };
  ds.afterDelete = [](Dataset&) { throw DatabaseError(QStringLiteral("silme sonrası hata")); };
  ds.first();
  EXPECT_THROW(ds.deleteRecord(), DatabaseError);
  EXPECT_EQ(count(QStringLiteral("Musteri")), 3);
  EXPECT_EQ(ds.recordCount(), 3);
}

// A save that went through inside a longer transaction keeps the values the
// row had before the edit until that transaction commits. Rolled back, the
// user's save is in editing again with his values and those old values; a
// change code made through an EditScope is only taken back from the rows.
TEST_P(DatasetTest, ASaveInsideARolledBackOperationCanBeMadeAgain) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  QStringList seen;  // the code before and after each save, as after-post sees them
  ds.afterPost = [&](Dataset& d) {
    seen << d.field(QStringLiteral("Kod")).oldValue().toString() + QStringLiteral(">") +
                d.field(QStringLiteral("Kod")).asString();
  };
  ds.open();
  const auto refused = [&](const std::function<void()>& save) {
    EXPECT_THROW(
        {
          Transaction operation(*db);
          save();
          throw DatabaseError(QStringLiteral("işlemin sonraki adımı yapılamadı"));
        },
        DatabaseError);
  };

  ASSERT_TRUE(ds.locate(QStringLiteral("Kod"), QStringLiteral("M002")));
  ds.edit();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M022"));
  refused([&] { ds.post(); });
  EXPECT_EQ(ds.state(), DatasetState::Edit);
  EXPECT_EQ(ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("M022"));
  EXPECT_EQ(ds.field(QStringLiteral("Kod")).oldValue().toString(), QStringLiteral("M002"));
  ds.post();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("M002>M022"), QStringLiteral("M002>M022")}));
  EXPECT_EQ(count(QStringLiteral("Musteri WHERE Kod = 'M022'")), 1);

  // A new row comes back as a new row, without the key the engine gave it.
  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M030"));
  refused([&] { ds.post(); });
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  EXPECT_TRUE(ds.field(QStringLiteral("Kayit_No")).isNull());
  EXPECT_EQ(ds.recordCount(), 3);
  ds.post();
  EXPECT_EQ(count(QStringLiteral("Musteri")), 4);

  // Code's change is taken back from the rows; the code makes it again.
  ASSERT_TRUE(ds.locate(QStringLiteral("Kod"), QStringLiteral("M003")));
  refused([&] {
    EditScope row(ds);
    ds.field(QStringLiteral("Bakiye")).setValue(99.0);
    row.post();
  });
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  ASSERT_TRUE(ds.locate(QStringLiteral("Kod"), QStringLiteral("M003")));
  EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("Bakiye")).asFloat(), -20);

  // Committed, the save forgets the old values.
  {
    Transaction operation(*db);
    ds.edit();
    ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Çınar İnşaat"));
    ds.post();
    operation.commit();
  }
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(ds.field(QStringLiteral("Ad")).oldValue().toString(), QStringLiteral("Çınar İnşaat"));
}

TEST_P(DatasetTest, PostErrorHandlerCanRetryOrAbort) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri"));
  ds.open();
  int calls = 0;
  ds.onPostError = [&](Dataset& d, const DatabaseError&) {
    ++calls;
    if (calls == 1) {
      d.field(QStringLiteral("Kod")).setValue(QStringLiteral("M030"));
      return DataAction::Retry;
    }
    return DataAction::Abort;
  };
  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M001"));
  ds.post();  // duplicate, handler changes the code and retries
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("M030"));

  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M001"));
  EXPECT_THROW(ds.post(), Abort);
  EXPECT_EQ(ds.state(), DatasetState::Insert);
}

TEST_P(DatasetTest, FieldEventsValidateAndGuardReentry) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  Field& kod = ds.field(QStringLiteral("Kod"));  // declared before open, kept across opens
  kod.onValidate = [](Field& f) {
    if (f.asString().contains(QLatin1Char(' '))) throw DatabaseError(QStringLiteral("Kodda boşluk olamaz"));
  };
  int changes = 0;
  kod.onChange = [&](Field& f) {
    ++changes;
    f.setValue(f.asString().replace(QStringLiteral("ı"), QStringLiteral("I")));  // sets its own field
  };
  ds.open();
  ds.close();
  ds.open();
  ds.append();
  EXPECT_THROW(kod.setValue(QStringLiteral("A B")), DatabaseError);
  EXPECT_TRUE(kod.isNull());
  kod.setValue(QStringLiteral("kırmızı"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(kod.asString(), QStringLiteral("kIrmIzI"));
  ds.post();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Musteri WHERE Kod = 'kIrmIzI'")).toInt(), 1);

  // Values are converted to the field's type; a text longer than its column
  // is kept as typed (the save refuses it).
  ds.edit();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Ç").repeated(40));
  EXPECT_EQ(ds.field(QStringLiteral("Ad")).asString().size(), 40);
  EXPECT_THROW(ds.field(QStringLiteral("Bakiye")).setValue(QStringLiteral("on iki")), DatabaseError);
  ds.field(QStringLiteral("Bakiye")).setValue(QString());
  EXPECT_TRUE(ds.field(QStringLiteral("Bakiye")).isNull());
  ds.cancel();
  EXPECT_THROW(ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("x")), DatabaseError);  // not editing
  EXPECT_THROW(ds.field(QStringLiteral("Olmayan")), DatabaseError);

  // Another statement with fewer columns: the fields of the old one go, the declared one must stay.
  ds.setSql(QStringLiteral("SELECT Kod, Ad FROM Musteri"));
  ds.open();
  EXPECT_EQ(ds.fieldCount(), 2);
  EXPECT_EQ(ds.findField(QStringLiteral("Bakiye")), nullptr);
  ds.setSql(QStringLiteral("SELECT Ad FROM Musteri"));
  EXPECT_THROW(ds.open(), DatabaseError);  // Kod was declared before the first open
}

TEST_P(DatasetTest, NavigationAndLocate) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  ds.open();
  EXPECT_TRUE(ds.bof());
  EXPECT_FALSE(ds.eof());
  QStringList seen;
  while (!ds.eof()) {
    seen << ds.field(QStringLiteral("Kod")).asString();
    ds.next();
  }
  EXPECT_EQ(seen, names({"M001", "M002", "M003"}));
  EXPECT_EQ(ds.recNo(), 3);
  ds.prior();
  EXPECT_EQ(ds.recNo(), 2);
  // Listeners see the new position and its flags together.
  bool eofSeen = false;
  ds.addListener([&](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled) eofSeen = ds.eof();
  });
  ds.last();
  EXPECT_TRUE(eofSeen);
  ds.first();
  ds.prior();
  EXPECT_TRUE(ds.bof());
  ds.last();
  EXPECT_TRUE(ds.eof());

  struct Case {
    const char* value;
    LocateOptions options;
    const char* expectedKod;  // nullptr: not found
  } cases[] = {
      {"Işık Ticaret", {}, "M001"},
      {"ışık ticaret", {}, nullptr},
      {"ışık ticaret", {true, false}, "M001"},
      {"ISTANBUL GIDA", {true, false}, nullptr},  // I is the capital of ı, not of i
      {"İSTANBUL GIDA", {true, false}, "M002"},
      {"Çınar", {false, false}, nullptr},
      {"Çınar", {false, true}, "M003"},
      {"çın", {true, true}, "M003"},
      {"çın", {false, true}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ds.first();
    const bool found = ds.locate(QStringLiteral("Ad"), QString::fromUtf8(c.value), c.options);
    EXPECT_EQ(found, c.expectedKod != nullptr);
    if (found && c.expectedKod) {
      EXPECT_EQ(ds.field(QStringLiteral("Kod")).asString(), QString::fromLatin1(c.expectedKod));
    }
  }
  EXPECT_TRUE(ds.locate(QStringLiteral("Kod;Bakiye"), {QStringLiteral("M003"), -20}));
  EXPECT_FALSE(ds.locate(QStringLiteral("Kod;Bakiye"), {QStringLiteral("M003"), 20}));
  EXPECT_EQ(ds.lookup(QStringLiteral("Kod"), {QStringLiteral("M001")}, QStringLiteral("Ad")).toString(), QStringLiteral("Işık Ticaret"));

  // Bookmarks survive inserts before them.
  ds.locate(QStringLiteral("Kod"), QStringLiteral("M002"));
  const Bookmark b = ds.bookmark();
  ds.first();
  ds.insert();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("M000"));
  ds.post();
  ds.gotoBookmark(b);
  EXPECT_EQ(ds.field(QStringLiteral("Kod")).asString(), QStringLiteral("M002"));
  ds.deleteRecord();
  EXPECT_FALSE(ds.bookmarkValid(b));
}

// A list opened on its first rows holds those alone until a move, a locate
// or a lookup goes past them; then it reads the rest, keeping its place.
TEST_P(DatasetTest, AListOpenedOnItsFirstRowsReadsTheRestWhenReachedPast) {
  for (int i = 4; i <= 10; ++i)
    db->exec(QStringLiteral("INSERT INTO Musteri (Kod, Ad) VALUES (:K, 'Ad')"),
             {{QStringLiteral("K"), QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'))}});
  const auto kod = [](Dataset& ds) { return ds.field(QStringLiteral("Kod")).asString(); };
  const struct {
    const char* step;
    std::function<void(Dataset&)> run;
    const char* at;  // the row it stands on after
    int rows;        // rows held after
  } cases[] = {
      {"next within", [](Dataset& ds) { ds.next(); }, "M002", 3},
      {"next past", [](Dataset& ds) { ds.moveBy(3); }, "M004", 10},
      {"last", [](Dataset& ds) { ds.last(); }, "M010", 10},
      {"locate within", [](Dataset& ds) { ds.locate(QStringLiteral("Kod"), QStringLiteral("M003")); }, "M003", 3},
      {"locate past", [](Dataset& ds) { ds.locate(QStringLiteral("Kod"), QStringLiteral("M008")); }, "M008", 10},
      {"locate missing", [](Dataset& ds) { ds.locate(QStringLiteral("Kod"), QStringLiteral("X")); }, "M001", 10},
      {"read rest", [](Dataset& ds) { ds.next(); ds.next(); ds.readRest(); }, "M003", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
    ds.setFirstRows(3);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 3);
    ASSERT_TRUE(ds.restToRead());
    c.run(ds);
    EXPECT_EQ(kod(ds), QString::fromLatin1(c.at));
    EXPECT_EQ(ds.recordCount(), c.rows);
    EXPECT_EQ(ds.restToRead(), c.rows < 10);
  }
  // A walk to the end sees every row once; a lookup finds one past the first.
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  ds.setFirstRows(3);
  ds.open();
  QStringList seen;
  for (ds.first(); !ds.eof(); ds.next()) seen << kod(ds);
  EXPECT_EQ(seen.size(), 10);
  EXPECT_EQ(seen.last(), QStringLiteral("M010"));
  ds.close();
  ds.open();
  EXPECT_EQ(ds.lookup(QStringLiteral("Kod"), {QStringLiteral("M009")}, QStringLiteral("Ad")).toString(),
            QStringLiteral("Ad"));
  // While a row is edited the rows stay as read; a list shorter than its
  // first rows has nothing left to read.
  ds.close();
  ds.open();
  ds.edit();
  ds.readRest();
  EXPECT_EQ(ds.recordCount(), 3);
  ds.cancel();
  ds.close();
  ds.setFirstRows(20);
  ds.open();
  EXPECT_EQ(ds.recordCount(), 10);
  EXPECT_FALSE(ds.restToRead());
}

// Rows handed to openWithRows, as a caller that just wrote them holds them,
// show as the same rows read from the table would: each value of the same
// kind and value (NULLs and a date too), the fields typed by the table, a
// calculated field made, the open's events fired. Opening again reads the
// table; a row of the wrong width is refused and leaves the dataset closed.
TEST_P(DatasetTest, RowsJustWrittenShowAsTheirReadWould) {
  const QDateTime at(QDate(2026, 3, 2), QTime(10, 15, 30));
  db->exec(QStringLiteral("UPDATE Musteri SET Tarih = :T, Not_Metni = 'not' WHERE Kod = 'M001'"),
           {{QStringLiteral("T"), at}});
  db->exec(QStringLiteral("INSERT INTO Musteri (Kod) VALUES ('M004')"));
  const QString sql = QStringLiteral("SELECT Kayit_No, Kod, Ad, Bakiye, Tarih, Not_Metni FROM Musteri ORDER BY Kod");
  Dataset read(db.get(), sql);
  read.open();
  ASSERT_EQ(read.recordCount(), 4);
  QVector<ResultColumn> columns;
  for (const char* c : {"Kayit_No", "Kod", "Ad", "Bakiye", "Tarih", "Not_Metni"}) {
    const auto info = db->column(QStringLiteral("Musteri"), QString::fromLatin1(c));
    ASSERT_TRUE(info.has_value()) << c;
    columns.append({info->name, info->type, info->width});
  }
  const auto no = [&](const char* kod) {
    return db
        ->scalar(QStringLiteral("SELECT Kayit_No FROM Musteri WHERE Kod = :K"),
                 {{QStringLiteral("K"), QString::fromLatin1(kod)}})
        .toLongLong();
  };
  const QVariant none;
  QVector<QVector<QVariant>> rows{
      {qlonglong(no("M001")), QStringLiteral("M001"), QStringLiteral("Işık Ticaret"), 150.5, at, QStringLiteral("not")},
      {qlonglong(no("M002")), QStringLiteral("M002"), QStringLiteral("istanbul Gıda"), 0.0, none,
       QVariant(QVariant::String)},
      {qlonglong(no("M003")), QStringLiteral("M003"), QStringLiteral("Çınar Yapı"), -20.0, QVariant(QVariant::DateTime),
       none},
      {qlonglong(no("M004")), QStringLiteral("M004"), none, QVariant(QVariant::Double), none, none}};

  Dataset shown(db.get(), sql);
  shown.addCalculatedField(QStringLiteral("Iki_Kat"), FieldType::Float);
  shown.onCalcFields = [](Dataset& d) {
    d.field(QStringLiteral("Iki_Kat")).setValue(d.field(QStringLiteral("Bakiye")).asFloat() * 2);
  };
  QStringList log;
  record(shown, log);
  shown.openWithRows(columns, std::move(rows));
  EXPECT_EQ(log, names({"BeforeOpen", "AfterOpen", "AfterScroll"}));
  ASSERT_EQ(shown.recordCount(), read.recordCount());
  EXPECT_EQ(shown.recNo(), 1);
  for (int f = 0; f < read.fieldCount(); ++f) {
    const QString name = read.fields().at(f)->fieldName();
    EXPECT_EQ(shown.field(name).dataType(), read.field(name).dataType()) << qPrintable(name);
    for (int r = 0; r < read.recordCount(); ++r) {
      const QVariant a = shown.valueAt(r, shown.field(name).index()), b = read.valueAt(r, f);
      EXPECT_EQ(a.userType(), b.userType()) << qPrintable(name) << " row " << r;
      EXPECT_EQ(a.isNull(), b.isNull()) << qPrintable(name) << " row " << r;
      EXPECT_EQ(a, b) << qPrintable(name) << " row " << r;
    }
  }
  EXPECT_DOUBLE_EQ(shown.valueAt(0, shown.field(QStringLiteral("Iki_Kat")).index()).toDouble(), 301.0);

  db->exec(QStringLiteral("DELETE FROM Musteri WHERE Kod = 'M004'"));
  shown.close();
  shown.open();
  EXPECT_EQ(shown.recordCount(), 3);

  QVector<QVector<QVariant>> short_{{qlonglong(1), QStringLiteral("M001")}};
  EXPECT_THROW(shown.openWithRows(columns, std::move(short_)), DatabaseError);
  EXPECT_FALSE(shown.active());
}

TEST_P(DatasetTest, MasterDetailFollowsTheMaster) {
  Dataset master(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  Dataset detail(db.get());
  detail.setTableName(QStringLiteral("Adres"));
  detail.setMasterLink(&master, QStringLiteral("Musteri_Kod"), QStringLiteral("Kod"));
  Dataset byParam(db.get(), QStringLiteral("SELECT * FROM Adres WHERE Musteri_Kod = :Kod ORDER BY Adres"));
  byParam.setParamsFrom(&master);

  master.open();
  detail.open();
  byParam.open();
  EXPECT_EQ(detail.recordCount(), 2);
  EXPECT_EQ(byParam.field(QStringLiteral("Adres")).asString(), QStringLiteral("Merkez"));

  master.next();  // M002 has no address
  EXPECT_EQ(detail.recordCount(), 0);
  EXPECT_EQ(byParam.recordCount(), 0);
  master.next();
  EXPECT_EQ(detail.recordCount(), 1);
  EXPECT_EQ(byParam.field(QStringLiteral("Adres")).asString(), QStringLiteral("Depo"));

  // A new detail row, then the master reopened.
  db->exec(QStringLiteral("INSERT INTO Adres (Musteri_Kod, Adres) VALUES ('M003', 'Ambar')"));
  master.close();
  EXPECT_EQ(detail.recordCount(), 0);
  master.open();
  master.last();
  EXPECT_EQ(detail.recordCount(), 2);
  EXPECT_EQ(byParam.recordCount(), 2);
}

TEST_P(DatasetTest, CalculatedLookupAndDisplayFields) {
  Dataset customers(db.get(), QStringLiteral("SELECT * FROM Musteri"));
  customers.open();
  Dataset moves(db.get(), QStringLiteral("SELECT * FROM Hareket ORDER BY Kayit_No"));
  moves.addLookupField(QStringLiteral("Musteri_Adi"), FieldType::String, &customers, QStringLiteral("Musteri_Kod"),
                       QStringLiteral("Kod"), QStringLiteral("Ad"));
  moves.addCalculatedField(QStringLiteral("Kdvli"), FieldType::Float);
  moves.onCalcFields = [](Dataset& d) {
    d.field(QStringLiteral("Kdvli")).setValue(d.field(QStringLiteral("Tutar")).asFloat() * 1.2);
  };
  moves.field(QStringLiteral("Tutar")).displayFormat = QStringLiteral("#,##0.00");
  moves.open();
  moves.append();
  moves.field(QStringLiteral("Musteri_Kod")).setValue(QStringLiteral("M003"));
  moves.field(QStringLiteral("Tutar")).setValue(12345.5);
  EXPECT_EQ(moves.field(QStringLiteral("Musteri_Adi")).asString(), QStringLiteral("Çınar Yapı"));
  EXPECT_DOUBLE_EQ(moves.field(QStringLiteral("Kdvli")).asFloat(), 12345.5 * 1.2);
  moves.post();
  EXPECT_EQ(moves.field(QStringLiteral("Tutar")).displayText(), QStringLiteral("12.345,50"));
  moves.close();
  moves.open();
  EXPECT_EQ(moves.field(QStringLiteral("Musteri_Adi")).asString(), QStringLiteral("Çınar Yapı"));
  EXPECT_THROW(moves.field(QStringLiteral("Musteri_Adi")).setValue(QStringLiteral("x")), DatabaseError);
}

TEST_P(DatasetTest, ParametersHoldingSqlStayData) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri WHERE Ad = :Ad OR Kod = :Ad"));
  ds.setParam(QStringLiteral("Ad"), QStringLiteral("x' OR '1'='1"));
  ds.open();
  EXPECT_EQ(ds.recordCount(), 0);
  ds.append();
  ds.field(QStringLiteral("Kod")).setValue(QStringLiteral("Q1"));
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("'; DROP TABLE Musteri; --"));
  ds.post();
  EXPECT_EQ(count(QStringLiteral("Musteri")), 4);
  ds.setParam(QStringLiteral("Ad"), QStringLiteral("'; DROP TABLE Musteri; --"));
  ds.requery();
  EXPECT_EQ(ds.recordCount(), 1);
}

TEST_P(DatasetTest, JoinedQueryIsReadOnlyUnlessToldWhereToWrite) {
  Dataset ds(db.get(), QStringLiteral("SELECT m.Kod, m.Ad, a.Adres FROM Musteri m JOIN Adres a ON a.Musteri_Kod = m.Kod ORDER BY a.Adres"));
  ds.open();
  EXPECT_EQ(ds.recordCount(), 3);
  ds.edit();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Değişti"));
  EXPECT_THROW(ds.post(), DatabaseError);
  ds.cancel();

  Dataset writable(db.get(), QStringLiteral("SELECT m.Kayit_No, m.Kod, m.Ad, a.Adres FROM Musteri m JOIN Adres a ON a.Musteri_Kod = m.Kod ORDER BY a.Adres"));
  writable.setUpdateTable(QStringLiteral("Musteri"));
  writable.open();
  writable.edit();
  writable.field(QStringLiteral("Ad")).setValue(QStringLiteral("Değişti"));
  writable.post();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Musteri WHERE Ad = 'değişti'")).toInt(), 1);
}

// A new master row has no details: both kinds of link show none while the
// master is in insert, and giving the new row up brings the rows of the row
// before back. The rows stay until the master moves (no re-read on edit).
TEST_P(DatasetTest, DetailsFollowTheMasterIntoANewRow) {
  Dataset master(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  Dataset detail(db.get());
  detail.setTableName(QStringLiteral("Adres"));
  detail.setMasterLink(&master, QStringLiteral("Musteri_Kod"), QStringLiteral("Kod"));
  Dataset byParam(db.get(), QStringLiteral("SELECT * FROM Adres WHERE Musteri_Kod = :Kod ORDER BY Adres"));
  byParam.setParamsFrom(&master);
  master.open();
  detail.open();
  byParam.open();
  ASSERT_EQ(detail.recordCount(), 2);
  int opened = 0;
  const int listener = byParam.addListener([&opened](DataEvent e, Field*) { opened += e == DataEvent::Opened; });
  master.edit();
  EXPECT_EQ(opened, 0);
  master.cancel();
  opened = 0;

  master.append();
  EXPECT_EQ(detail.recordCount(), 0);
  EXPECT_EQ(byParam.recordCount(), 0);
  // No row of another master to edit: an edit starts a new detail row.
  byParam.edit();
  EXPECT_EQ(byParam.state(), DatasetState::Insert);
  byParam.cancel();
  master.cancel();
  EXPECT_EQ(master.field(QStringLiteral("Kod")).asString(), QStringLiteral("M001"));
  EXPECT_EQ(detail.recordCount(), 2);
  EXPECT_EQ(byParam.recordCount(), 2);
  byParam.removeListener(listener);
}

// A detail whose master has no key reads nothing: a master-detail link, and
// a parameter link marked emptyWithoutKey, open empty without a statement
// on the columns of their last read, where the unmarked parameter link
// still asks the engine. One never read before reads to learn its columns.
TEST_P(DatasetTest, ADetailWithoutItsMastersKeyOpensEmptyWithoutAStatement) {
  Dataset master(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  Dataset detail(db.get());
  detail.setTableName(QStringLiteral("Adres"));
  detail.setMasterLink(&master, QStringLiteral("Musteri_Kod"), QStringLiteral("Kod"));
  const QString byKod = QStringLiteral("SELECT * FROM Adres WHERE Musteri_Kod = :Kod ORDER BY ");
  Dataset marked(db.get(), byKod + QStringLiteral("Adres"));
  marked.setParamsFrom(&master);
  marked.emptyWithoutKey = true;
  Dataset unmarked(db.get(), byKod + QStringLiteral("Adres, Kayit_No"));
  unmarked.setParamsFrom(&master);
  Dataset unread(db.get(), byKod + QStringLiteral("Kayit_No"));
  unread.setParamsFrom(&master);
  unread.emptyWithoutKey = true;
  std::map<QString, int> reads;
  db->statementSeen = [&reads](const QString& sql, const SqlParams&) {
    ++reads[sql.contains(QLatin1String("__master")) ? QStringLiteral("detail") : sql];
  };
  const auto readsOf = [&reads](const Dataset& d) {
    return reads[d.sql().contains(QLatin1String(":Kod")) ? d.sql() : QStringLiteral("detail")];
  };
  master.open();
  for (Dataset* d : {&detail, &marked, &unmarked}) d->open();
  ASSERT_EQ(detail.recordCount(), 2);
  ASSERT_EQ(marked.recordCount(), 2);
  reads.clear();

  master.append();
  unread.open();
  for (Dataset* d : {&detail, &marked, &unmarked, &unread}) {
    EXPECT_TRUE(d->active());
    EXPECT_EQ(d->recordCount(), 0);
  }
  EXPECT_EQ(readsOf(detail), 0);
  EXPECT_EQ(readsOf(marked), 0);
  EXPECT_GE(readsOf(unmarked), 1);
  EXPECT_GE(readsOf(unread), 1);
  // The fields are there: a row typed under the new master is saved.
  marked.append();
  marked.field(QStringLiteral("Musteri_Kod")).setValue(QStringLiteral("M002"));
  marked.field(QStringLiteral("Adres")).setValue(QStringLiteral("Yeni"));
  marked.post();
  EXPECT_EQ(count(QStringLiteral("Adres")), 4);

  // Back on a row with a key, each reads its rows again.
  master.cancel();
  reads.clear();
  master.next();  // M002
  EXPECT_EQ(detail.recordCount(), 1);
  EXPECT_EQ(marked.field(QStringLiteral("Adres")).asString(), QStringLiteral("Yeni"));
  EXPECT_EQ(readsOf(detail), 1);
  EXPECT_EQ(readsOf(marked), 1);
  db->statementSeen = nullptr;
}

// What a refused save's rules wrote is taken back, and the listeners (the
// controls) are told of every field that changes back.
TEST_P(DatasetTest, ARefusedSaveTellsTheControlsWhatCameBack) {
  Dataset ds(db.get(), QStringLiteral("SELECT * FROM Musteri ORDER BY Kod"));
  ds.open();
  ds.beforePost = [](Dataset& d) {
    d.field(QStringLiteral("Bakiye")).setValue(999.0);  // a total the rules work out
    abortOperation();
  };
  ds.edit();
  ds.field(QStringLiteral("Ad")).setValue(QStringLiteral("Yeni Ad"));
  QStringList told;
  const int listener = ds.addListener([&told](DataEvent e, Field* f) {
    if (e == DataEvent::FieldChanged && f) told << f->fieldName();
  });
  EXPECT_THROW(ds.post(), Abort);
  ds.removeListener(listener);
  EXPECT_EQ(ds.state(), DatasetState::Edit);
  EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("Bakiye")).asFloat(), 150.5);
  EXPECT_EQ(ds.field(QStringLiteral("Ad")).asString(), QStringLiteral("Yeni Ad"));
  // Written by the rule, then told again as it came back.
  EXPECT_GE(told.filter(QStringLiteral("bakiye"), Qt::CaseInsensitive).size(), 2) << told.join(QLatin1Char(',')).toStdString();
  ds.cancel();
}

// A save or delete that no longer finds its row as it was read (another
// user deleted it, or changed a column of a table without a key, where the
// row is found by every old value) is refused as such, in words naming
// neither the dataset nor the table; guard() shows it as a warning under the
// caption of the window the user works in.
TEST_P(DatasetTest, ARowAnotherUserChangedIsRefusedInWordsUnderTheWindowsCaption) {
  db->exec(QStringLiteral("CREATE TABLE Notlar (Metin %1, Sayi %2)")
               .arg(db->dialect().columnType(FieldType::String, 20), db->dialect().columnType(FieldType::Float)));
  db->exec(QStringLiteral("INSERT INTO Notlar (Metin, Sayi) VALUES ('ilk', 1)"));
  const struct {
    const char* what;
    const char* sql;
    const char* meanwhile;
    const char* field;  // what the save changes; none for a delete
  } cases[] = {
      {"a save, the row deleted", "Select * From Musteri Order By Kod", "DELETE FROM Musteri WHERE Kod = 'M001'", "Ad"},
      {"a save, no key, another column changed", "Select * From Notlar", "UPDATE Notlar SET Metin = 'öteki'", "Sayi"},
      {"a delete, the row deleted", "Select * From Musteri Order By Kod", "DELETE FROM Musteri WHERE Kod = 'M002'",
       nullptr},  // M001 went in the first case
  };
  QDialog window;
  window.setWindowTitle(QStringLiteral("Cari Kart"));
  window.setModal(true);
  window.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dataset ds(db.get(), QString::fromUtf8(c.sql));
    ds.name = QStringLiteral("TableDeneme");
    ds.open();
    const bool deleting = !c.field;
    if (!deleting) {
      ds.edit();
      ds.field(QLatin1String(c.field)).setValue(7);
    }
    db->exec(QString::fromUtf8(c.meanwhile));
    dialogs::Script script;
    EXPECT_FALSE(guard([&] { deleting ? ds.deleteRecord() : ds.post(); }));
    ASSERT_EQ(script.shown().size(), 1);
    const dialogs::Shown& shown = script.shown().first();
    EXPECT_EQ(shown.kind, dialogs::Kind::Warning);
    EXPECT_EQ(shown.caption, QStringLiteral("Cari Kart"));
    EXPECT_TRUE(shown.text.startsWith(deleting ? QStringLiteral("Silmek istediğiniz kayıt")
                                                 : QStringLiteral("Kaydetmek istediğiniz kayıt")))
        << shown.text.toStdString();
    for (const char* name : {"TableDeneme", "Musteri", "Notlar"})
      EXPECT_FALSE(shown.text.contains(QLatin1String(name))) << shown.text.toStdString();
    try {
      deleting ? ds.deleteRecord() : ds.post();
      ADD_FAILURE() << "refused once, then taken";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.cause(), DatabaseError::Cause::RowChanged);
    }
    if (ds.editing()) ds.cancel();
  }
}

namespace {

// The program's log while it lives: every warning written.
class LogRecorder {
 public:
  LogRecorder() {
    lines().clear();
    previous_ =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
  }
  ~LogRecorder() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList all;
    return all;
  }

 private:
  QtMessageHandler previous_;
};

}  // namespace

// The refusals a user reads say the field by its caption (its label, else its
// name with "_" read as a space) and never name the dataset; the log keeps
// the dataset's name for the developers.
TEST_P(DatasetTest, RefusalsNameTheFieldsCaptionAndNoDataset) {
  const QString list = QStringLiteral("SELECT * FROM Musteri ORDER BY Kod");
  const struct {
    const char* kind;
    QString sql;
    std::function<void(Dataset&)> act;
    const char* message;
  } cases[] = {
      {"a required field with a label", list,
       [](Dataset& d) {
         d.field(QStringLiteral("Kod")).displayLabel = QStringLiteral("Müşteri Kodu");
         d.append();
         d.field(QStringLiteral("Ad")).setValue(QStringLiteral("Kodsuz"));
         d.post();
       },
       "'Müşteri Kodu' alanına bir değer girilmelidir"},
      {"a required field without one", list,
       [](Dataset& d) {
         Field& note = d.field(QStringLiteral("Not_Metni"));
         note.required = true;
         d.append();
         d.field(QStringLiteral("Kod")).setValue(QStringLiteral("M010"));
         d.post();
       },
       "'Not Metni' alanına bir değer girilmelidir"},
      {"a read-only field", list,
       [](Dataset& d) {
         Field& ad = d.field(QStringLiteral("Ad"));
         ad.displayLabel = QStringLiteral("Ünvanı");
         ad.readOnly = true;
         d.edit();
         ad.setValue(QStringLiteral("Yeni"));
       },
       "'Ünvanı' alanı değiştirilemez"},
      {"a field while the row is not edited", list, [](Dataset& d) { d.field(QStringLiteral("Bakiye")).setValue(5.0); },
       "'Bakiye' alanı değiştirilemez: veri kümesi düzenleme durumunda değil"},
      {"a delete on an empty list", QStringLiteral("SELECT * FROM Musteri WHERE Kod = 'YOK'"),
       [](Dataset& d) { d.deleteRecord(); }, "Silinecek kayıt yok: veri kümesi boş"},
      {"a save of rows of two tables",
       QStringLiteral("SELECT m.Kod, m.Ad, a.Adres FROM Musteri m JOIN Adres a ON a.Musteri_Kod = m.Kod"),
       [](Dataset& d) {
         d.edit();
         d.field(QStringLiteral("Ad")).setValue(QStringLiteral("Değişti"));
         d.post();
       },
       "Bu sorgunun kayıtları değiştirilemez: yazılacak tek bir tablo yok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Dataset ds(db.get(), c.sql);
    ds.name = QStringLiteral("ADOQueryMusteri_Alt");
    ds.open();
    const LogRecorder log;
    try {
      c.act(ds);
      ADD_FAILURE() << "not refused";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
      EXPECT_FALSE(e.message().contains(ds.name));
    }
    EXPECT_TRUE(LogRecorder::lines().contains(ds.name + QStringLiteral(": ") + QString::fromUtf8(c.message)))
        << LogRecorder::lines().join(QLatin1Char('\n')).toStdString();
    if (ds.editing()) ds.cancel();
  }
  EXPECT_EQ(count(QStringLiteral("Musteri")), 3);
}
