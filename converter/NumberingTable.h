// NumberingTable.h -- the row types and checks shared by every numbering list.
//
// Each numbering of the compiled script format is one X-macro list whose rows carry
// their own number. The lists expand into an enum and a constexpr table; a
// static_assert checks that row i of the table describes number first + i, so a row
// inserted, dropped or moved fails the build instead of shifting every later number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A keyword with its number, as the tables of the format list them.
struct NumberedName {
    int number;
    const char* name;
};

// True when table[i].number == first + i for every row.
template <typename Row, size_t N>
constexpr bool RowsNumberedFrom(const Row (&table)[N], int first) {
    for (size_t i = 0; i < N; ++i)
        if (table[i].number != first + static_cast<int>(i)) return false;
    return true;
}

// The row of `table` whose name equals `name` exactly, or null.
template <typename Row, size_t N>
const Row* FindRowByName(const Row (&table)[N], const char* name) {
    for (const Row& row : table)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// The row of `table` with `number`, or null; tables numbered from `first`.
template <typename Row, size_t N>
const Row* FindRowByNumber(const Row (&table)[N], int first, int number) {
    if (number < first || number >= first + static_cast<int>(N)) return nullptr;
    return &table[number - first];
}
