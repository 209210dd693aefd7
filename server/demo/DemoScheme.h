#pragma once

class Connection;

// The demo hospital's classification scheme (classes A, B, C1, C2, C3 and D
// with their discount fractions) and the rates of its OPS clients. Always
// the same rows.
namespace DemoScheme {

void create(Connection& db);

} // namespace DemoScheme
