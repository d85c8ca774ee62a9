/*
 * Builds made-up US person-and-address records by picking entries from fixed word lists and
 * drawing digits. Each random choice goes through _next, which draws from the one engine behind
 * _random, so the choices all advance a single shared sequence. The lists and the engine are
 * function-local statics: they come into being at their first use and later calls reuse them. A
 * batch from generateFakeAddressesUs is generateFakeAddressUs repeated, with each result moved
 * into its own shared object. The engine has no lock, so two threads must not draw at the same
 * time.
 */
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

// Returns a reference to one list that lives until the program ends, so callers can index it
// repeatedly without building or copying it.
const QStringList &RandomAddressGenerator::_firstNamesUs()
{
    // A draw uses the list's current size, so names can be added or removed here without touching
    // the generator code; the list must keep at least one entry, because _next needs a bound of 1
    // or more.
    static const QStringList names{QStringLiteral("James"), QStringLiteral("John"), QStringLiteral("Robert"),
        QStringLiteral("Michael"), QStringLiteral("William"), QStringLiteral("David"),
        QStringLiteral("Joseph"), QStringLiteral("Charles"), QStringLiteral("Thomas"),
        QStringLiteral("Daniel"), QStringLiteral("Matthew"), QStringLiteral("Christopher"),
        QStringLiteral("Andrew"), QStringLiteral("Joshua"), QStringLiteral("Anthony"),
        QStringLiteral("Brian"), QStringLiteral("Kevin"), QStringLiteral("Elizabeth"), QStringLiteral("Mary"),
        QStringLiteral("Jennifer"), QStringLiteral("Linda"), QStringLiteral("Patricia"),
        QStringLiteral("Susan"), QStringLiteral("Margaret"), QStringLiteral("Jessica"),
        QStringLiteral("Sarah"), QStringLiteral("Karen"), QStringLiteral("Nancy"), QStringLiteral("Betty"),
        QStringLiteral("Dorothy"), QStringLiteral("Lisa"), QStringLiteral("Michelle"),
        QStringLiteral("Ashley"), QStringLiteral("Emily"), QStringLiteral("Samantha"),
        QStringLiteral("Hannah"), QStringLiteral("Sophia"), QStringLiteral("Olivia"), QStringLiteral("Emma")};
    return names;
}

// Drawn separately from the first name, so any of the 39 x 39 = 1521 pairs can occur and a large
// batch is bound to repeat full names.
const QStringList &RandomAddressGenerator::_lastNamesUs()
{
    static const QStringList names{QStringLiteral("Smith"), QStringLiteral("Johnson"),
        QStringLiteral("Williams"), QStringLiteral("Brown"), QStringLiteral("Jones"),
        QStringLiteral("Miller"), QStringLiteral("Davis"), QStringLiteral("Garcia"),
        QStringLiteral("Rodriguez"), QStringLiteral("Martinez"), QStringLiteral("Harris"),
        QStringLiteral("Young"), QStringLiteral("Lee"), QStringLiteral("Allen"), QStringLiteral("King"),
        QStringLiteral("Wright"), QStringLiteral("Scott"), QStringLiteral("Green"), QStringLiteral("Evans"),
        QStringLiteral("Turner"), QStringLiteral("Hoffmann"), QStringLiteral("M\u00fcller"),
        QStringLiteral("Schmidt"), QStringLiteral("Schneider"), QStringLiteral("Fischer"),
        QStringLiteral("Weber"), QStringLiteral("Meyer"), QStringLiteral("Wagner"), QStringLiteral("Becker"),
        QStringLiteral("Schulz"), QStringLiteral("Hofmann"), QStringLiteral("Koch"), QStringLiteral("Bauer"),
        QStringLiteral("Richter"), QStringLiteral("Klein"), QStringLiteral("Wolf"),
        QStringLiteral("Schr\u00f6der"), QStringLiteral("Neumann"), QStringLiteral("Schwarz")};
    return names;
}

// Holds street names without numbers; generateFakeAddressUs puts the house number in front.
const QStringList &RandomAddressGenerator::_streetsUs()
{
    // "Market Street" and "Park Street" each appear twice among the 100 entries, so each comes up
    // in about 2 of 100 draws, against 1 of 100 for the others.
    static const QStringList streets{QStringLiteral("Main Street"), QStringLiteral("First Street"),
        QStringLiteral("Second Street"), QStringLiteral("Third Street"), QStringLiteral("Fourth Street"),
        QStringLiteral("Fifth Street"), QStringLiteral("Sixth Street"), QStringLiteral("Seventh Street"),
        QStringLiteral("Eighth Street"), QStringLiteral("Ninth Street"), QStringLiteral("Oak Street"),
        QStringLiteral("Pine Street"), QStringLiteral("Maple Avenue"), QStringLiteral("Cedar Street"),
        QStringLiteral("Elm Street"), QStringLiteral("Washington Street"), QStringLiteral("Lake Street"),
        QStringLiteral("Hill Street"), QStringLiteral("Walnut Street"), QStringLiteral("Spring Street"),
        QStringLiteral("North Street"), QStringLiteral("Ridge Road"), QStringLiteral("Church Street"),
        QStringLiteral("Market Street"), QStringLiteral("Park Street"), QStringLiteral("Willow Street"),
        QStringLiteral("Highland Avenue"), QStringLiteral("Jefferson Avenue"),
        QStringLiteral("Lincoln Avenue"), QStringLiteral("Madison Avenue"), QStringLiteral("Franklin Street"),
        QStringLiteral("Chestnut Street"), QStringLiteral("Broadway"), QStringLiteral("Center Street"),
        QStringLiteral("Mill Street"), QStringLiteral("River Road"), QStringLiteral("Sunset Boulevard"),
        QStringLiteral("Adams Street"), QStringLiteral("Jackson Street"), QStringLiteral("Union Street"),
        QStringLiteral("Water Street"), QStringLiteral("South Street"), QStringLiteral("Court Street"),
        QStringLiteral("Prospect Street"), QStringLiteral("Meadow Lane"), QStringLiteral("Forest Avenue"),
        QStringLiteral("Grove Street"), QStringLiteral("Valley Road"), QStringLiteral("Dogwood Drive"),
        QStringLiteral("Hickory Lane"), QStringLiteral("Birch Street"), QStringLiteral("Spruce Street"),
        QStringLiteral("Lakeview Drive"), QStringLiteral("Orchard Road"), QStringLiteral("Garden Street"),
        QStringLiteral("Bridge Street"), QStringLiteral("Front Street"), QStringLiteral("School Street"),
        QStringLiteral("State Street"), QStringLiteral("College Avenue"), QStringLiteral("Academy Street"),
        QStringLiteral("Liberty Street"), QStringLiteral("Pleasant Street"), QStringLiteral("Green Street"),
        QStringLiteral("Mulberry Street"), QStringLiteral("Magnolia Avenue"),
        QStringLiteral("Sycamore Street"), QStringLiteral("Aspen Court"), QStringLiteral("Colonial Drive"),
        QStringLiteral("Hamilton Street"), QStringLiteral("Monroe Street"), QStringLiteral("Pearl Street"),
        QStringLiteral("Summit Avenue"), QStringLiteral("Vine Street"), QStringLiteral("Woodland Avenue"),
        QStringLiteral("Harbor View"), QStringLiteral("Canal Street"), QStringLiteral("Bay Street"),
        QStringLiteral("Mountain View Road"), QStringLiteral("Sunrise Avenue"),
        QStringLiteral("Laurel Street"), QStringLiteral("Poplar Street"), QStringLiteral("Cherry Street"),
        QStringLiteral("Heritage Drive"), QStringLiteral("King Street"), QStringLiteral("Queen Street"),
        QStringLiteral("Railroad Avenue"), QStringLiteral("Delaware Avenue"), QStringLiteral("Penn Street"),
        QStringLiteral("Market Street"), QStringLiteral("Park Street"), QStringLiteral("Holly Drive"),
        QStringLiteral("Juniper Lane"), QStringLiteral("Fairview Avenue"), QStringLiteral("Greenwood Avenue"),
        QStringLiteral("Country Club Road"), QStringLiteral("Wilson Avenue"), QStringLiteral("Taylor Street"),
        QStringLiteral("Cherry Lane"), QStringLiteral("Riverside Drive")};
    return streets;
}

// Holds bare city names; the state is picked by a separate draw, so a record may well read
// "Chicago" with "TX".
const QStringList &RandomAddressGenerator::_citiesUs()
{
    // "Tampa" is listed twice among the 92 entries and therefore has a chance of 2 in 92. Removing
    // a repeat changes the odds of the whole list, not just of that city.
    static const QStringList cities{QStringLiteral("New York"), QStringLiteral("Los Angeles"),
        QStringLiteral("Chicago"), QStringLiteral("Houston"), QStringLiteral("Phoenix"),
        QStringLiteral("Philadelphia"), QStringLiteral("San Antonio"), QStringLiteral("San Diego"),
        QStringLiteral("Dallas"), QStringLiteral("San Jose"), QStringLiteral("Austin"),
        QStringLiteral("Jacksonville"), QStringLiteral("Fort Worth"), QStringLiteral("Columbus"),
        QStringLiteral("Charlotte"), QStringLiteral("San Francisco"), QStringLiteral("Indianapolis"),
        QStringLiteral("Seattle"), QStringLiteral("Denver"), QStringLiteral("Washington"),
        QStringLiteral("Boston"), QStringLiteral("El Paso"), QStringLiteral("Nashville"),
        QStringLiteral("Detroit"), QStringLiteral("Oklahoma City"), QStringLiteral("Portland"),
        QStringLiteral("Las Vegas"), QStringLiteral("Memphis"), QStringLiteral("Louisville"),
        QStringLiteral("Baltimore"), QStringLiteral("Milwaukee"), QStringLiteral("Albuquerque"),
        QStringLiteral("Tucson"), QStringLiteral("Fresno"), QStringLiteral("Mesa"),
        QStringLiteral("Sacramento"), QStringLiteral("Atlanta"), QStringLiteral("Kansas City"),
        QStringLiteral("Colorado Springs"), QStringLiteral("Omaha"), QStringLiteral("Raleigh"),
        QStringLiteral("Miami"), QStringLiteral("Long Beach"), QStringLiteral("Virginia Beach"),
        QStringLiteral("Oakland"), QStringLiteral("Minneapolis"), QStringLiteral("Tulsa"),
        QStringLiteral("Tampa"), QStringLiteral("Arlington"), QStringLiteral("New Orleans"),
        QStringLiteral("Wichita"), QStringLiteral("Cleveland"), QStringLiteral("Bakersfield"),
        QStringLiteral("Aurora"), QStringLiteral("Anaheim"), QStringLiteral("Honolulu"),
        QStringLiteral("Santa Ana"), QStringLiteral("Riverside"), QStringLiteral("Corpus Christi"),
        QStringLiteral("Lexington"), QStringLiteral("Stockton"), QStringLiteral("Henderson"),
        QStringLiteral("Saint Paul"), QStringLiteral("St. Louis"), QStringLiteral("Cincinnati"),
        QStringLiteral("Pittsburgh"), QStringLiteral("Greensboro"), QStringLiteral("Anchorage"),
        QStringLiteral("Plano"), QStringLiteral("Lincoln"), QStringLiteral("Orlando"),
        QStringLiteral("Irvine"), QStringLiteral("Newark"), QStringLiteral("Toledo"),
        QStringLiteral("Durham"), QStringLiteral("Chula Vista"), QStringLiteral("Fort Wayne"),
        QStringLiteral("Jersey City"), QStringLiteral("St. Petersburg"), QStringLiteral("Laredo"),
        QStringLiteral("Madison"), QStringLiteral("Chandler"), QStringLiteral("Buffalo"),
        QStringLiteral("Lubbock"), QStringLiteral("Tampa"), QStringLiteral("Reno"),
        QStringLiteral("Glendale"), QStringLiteral("Gilbert"), QStringLiteral("Winston-Salem"),
        QStringLiteral("Norfolk"), QStringLiteral("Garland"), QStringLiteral("Scottsdale")};
    return cities;
}

// Splits one blank-separated string into the 50 codes; the split runs once, when the static list
// is first needed.
const QStringList &RandomAddressGenerator::_statesUs()
{
    // The two literals join into one string, so the blank after "MO" is needed: without it the
    // split would yield "MOMT" as a single entry. Use exactly one blank between codes, since split
    // keeps empty parts and a double blank would add an empty state.
    static const QStringList states
        = QStringLiteral("AL AK AZ AR CA CO CT DE FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO "
                         "MT NE NV NH NJ NM NY NC ND OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY")
              .split(u' ');
    return states;
}

// Hands out the engine by reference. Callers must keep it as a reference: a copy would carry the
// same state and repeat the draws the shared engine makes next.
std::mt19937_64 &RandomAddressGenerator::_random()
{
    // The lambda runs once, during the first call, so the entropy device and the seed sequence are
    // gone afterwards and only the engine stays.
    static std::mt19937_64 engine = [] {
        std::random_device device;
        // Eight device values go into the seed, because a single 32-bit value could start the
        // engine in only about four billion ways. The sequence needs a name, as the engine's
        // constructor takes it by non-const reference.
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

// Both ends of the distribution are inclusive, hence bound - 1: _next(10) gives 0 to 9, and
// _next(1) can only give 0. A bound of 0 would ask for the range 0 to -1, which the distribution
// does not allow.
int RandomAddressGenerator::_next(int bound)
{
    // uniform_int_distribution rejects out-of-range raw values instead of folding them with
    // a modulo, so every result is equally likely.
    return std::uniform_int_distribution<int>(0, bound - 1)(_random());
}

// Appends the digits one by one as characters, so leading zeros survive; a result such as "+1 052
// 0093417" is possible. The string is 14 characters long in every case.
QString RandomAddressGenerator::_generatePhoneNumberUs()
{
    QString number = QStringLiteral("+1 ");
    // Adding the draw to the code of '0' gives the digit's character, as the ten digits are
    // consecutive: a draw of 7 gives '7'.
    for (int i = 0; i < 3; ++i)
        number += QChar(u'0' + _next(10));
    number += u' ';
    for (int i = 0; i < 7; ++i)
        number += QChar(u'0' + _next(10));
    return number;
}

// Fills a record field by field, each from its own draw. Reordering the statements changes which
// draw feeds which field.
RandomAddress RandomAddressGenerator::generateFakeAddressUs()
{
    // Separate statements: the draws happen in the order of the fields.
    RandomAddress a;
    // The list size is the exclusive bound, so the index runs from 0 to size - 1 and at() stays in
    // range. The same pattern serves the other lists.
    a.firstName = _firstNamesUs().at(_next(int(_firstNamesUs().size())));
    a.lastName = _lastNamesUs().at(_next(int(_lastNamesUs().size())));
    // Drawn into a variable first because C++ does not fix the order in which the operands of +
    // are evaluated; inside the expression below, the street could be drawn before the number.
    const int houseNumber = _next(1000);
    // Zero is a possible house number, giving for example "0 Main Street".
    a.street = QString::number(houseNumber) + u' ' + _streetsUs().at(_next(int(_streetsUs().size())));
    // The offset ensures five digits without padding: a draw of 0 gives 10000 and a draw of 89999
    // gives 99999. Codes with a leading zero do not occur.
    a.zipCode = QString::number(10000 + _next(90000));
    a.city = _citiesUs().at(_next(int(_citiesUs().size())));
    a.state = _statesUs().at(_next(int(_statesUs().size())));
    a.telephoneNumber = _generatePhoneNumberUs();
    // A second, independent call, so the two numbers normally differ.
    a.mobileTelephoneNumber = _generatePhoneNumberUs();
    return a;
}

// Each record gets its own allocation, so a handle stays valid after the vector is gone. Nothing
// removes duplicates; equal records remain separate objects.
std::vector<std::shared_ptr<RandomAddress>> RandomAddressGenerator::generateFakeAddressesUs(int count)
{
    std::vector<std::shared_ptr<RandomAddress>> list;
    // Must come before reserve: a negative count converted to size_t would become a huge number
    // and make reserve throw.
    if (count <= 0)
        return list;
    // One allocation up front, so the vector does not regrow while the loop fills it.
    list.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        list.push_back(std::make_shared<RandomAddress>(generateFakeAddressUs()));
    return list;
}
