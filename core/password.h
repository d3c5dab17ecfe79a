#pragma once
#include <QString>

namespace vx {

// Login passwords are stored as salted Argon2id hashes (libsodium's string format,
// which carries its own salt and cost), never in a reversible form.

// The hash of a password (its UTF-8 bytes), at the interactive cost. Raises
// std::runtime_error when the library cannot work (out of memory); the password never
// appears in the error.
QString passwordHash(const QString& sifre);

// Whether the password matches a stored hash. An empty stored value stands for an empty
// password; anything that is not a hash matches nothing.
bool verifyPassword(const QString& ozet, const QString& sifre);

} // namespace vx
