// The outside headers the test programs read (GoogleTest, the Qt modules),
// compiled once per build as the tests' precompiled header.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QtCore>
#include <QtSql/QtSql>
#include <QtTest/QtTest>
#include <QtWidgets/QtWidgets>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
