#pragma once
// Plausible US-style person-and-address records for samples and tests.
//
//   auto people = RandomAddressGenerator::generateFakeAddressesUs(500); // view items
//   RandomAddress one = RandomAddressGenerator::generateFakeAddressUs();
//   one.toString();                                                      // "Emma Schröder"
//
// Every field is drawn independently and uniformly from fixed lists or ranges, so nothing ties
// a city to its state. One generator, seeded from the system's entropy at first use, serves
// every draw: each run gives different data. Use from the UI thread only.

#include "ov_data_table_export.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <random>
#include <vector>

// One person with an address; a plain value, all fields empty until generated.
struct RandomAddress
{
    QString firstName{}; // from _firstNamesUs()
    QString lastName{}; // from _lastNamesUs(); may hold letters beyond ASCII ("Schröder")
    QString street{}; // house number (0..999, no leading zeros), a space, street name
    QString zipCode{}; // five digits, 10000..99999
    QString city{}; // from _citiesUs(), unrelated to the state
    QString state{}; // two-letter postal code of a US state
    QString telephoneNumber{}; // "+1 ddd ddddddd"
    QString mobileTelephoneNumber{}; // drawn the same way

    // "First Last": the text form a view shows for the record (ovItemText()).
    QString toString() const { return firstName + u' ' + lastName; }
    // Field by field.
    bool operator==(const RandomAddress &) const = default;
};

// Static functions only; see the top of this header for the draws and the threading rule.
class OV_DATA_TABLE_EXPORT RandomAddressGenerator
{
public:
    RandomAddressGenerator() = delete;

    // `count` new records as shared handles, ready to be the items of a view; count <= 0
    // gives an empty list.
    static std::vector<std::shared_ptr<RandomAddress>> generateFakeAddressesUs(int count);
    // One new record, every field drawn anew.
    static RandomAddress generateFakeAddressUs();

    // The fixed lists the fields are drawn from (repeats are intended: drawn more often).
    static const QStringList &_firstNamesUs(); // 39 names
    static const QStringList &_lastNamesUs(); // 39 names
    static const QStringList &_streetsUs(); // 100 names
    static const QStringList &_citiesUs(); // 92 names
    static const QStringList &_statesUs(); // 50 codes, ordered by state name

    // The shared generator, created at first use without a fixed seed.
    static std::mt19937_64 &_random();
    // A uniform draw from 0 to bound - 1 without modulo bias (bound >= 1).
    static int _next(int bound);

private:
    static QString _generatePhoneNumberUs();
};
