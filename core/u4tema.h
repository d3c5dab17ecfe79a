#pragma once

namespace vx {

// Loads the session user's colour theme from PARTEMA (through KULLAN.TEMAKOD); without
// one every colour takes its built-in value.
void u4TemaOku();

} // namespace vx
