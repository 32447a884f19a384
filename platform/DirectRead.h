// What a connection keeps for reading rows straight through the engine's own
// interface (sqlite3 or libpq) rather than through Qt SQL: the prepared
// SQLite statements. Only Database.cpp and DirectRead.cpp see it; Dataset.cpp
// also reads stored date-times into their parts.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include "platform/Database.h"

struct sqlite3;
struct sqlite3_stmt;

struct DirectStatements {
  struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    quint64 lastUse = 0;
    // The result's columns as described when the statement was last
    // prepared (the engine prepares it again after a schema change).
    QVector<ResultColumn> columns;
    int describedAt = -1;  // the statement's re-prepare count then
  };
  QHash<QString, Prepared> sqlite;     // by positional text
  quint64 useCounter = 0;

  // PostgreSQL: a statement read a second time is prepared on the server
  // under a name of its own, and from then on only bound and run: the server
  // neither parses nor plans it again. The names belong to one server
  // session; those forgotten are deallocated before the next preparation.
  struct Named {
    QByteArray name;  // empty: read once, not prepared yet
    quint64 lastUse = 0;
  };
  QHash<QByteArray, Named> postgres;  // by numbered text
  QVector<QByteArray> unusedNames;
  const void* session = nullptr;  // the libpq connection the names live on
  int sessionPid = 0;             // and its server process
  quint64 nameCounter = 0;

  ~DirectStatements() { clear(); }
  // Finalizes every idle prepared statement (one being read is finalized
  // when its reading ends); the PostgreSQL names are let go.
  void clear();
};

// A stored date-time as readStoredDateTime (platform/Database.h) reads it,
// in its parts: for a reader that packs them without making a QDate and a
// QTime first. Returns the same count, 0 when the text is no valid date-time
// (parts then untouched).
struct StoredDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
};
int readStoredDateTimeParts(const char* text, int length, StoredDateTime& parts);
