#pragma once
#include <array>
#include <string>

namespace kitrace {

/// Display names for the computer racers and the VIP challenger: ordinary first names of many
/// countries, so the field looks like people rather than bots. Any entry may come up twice in
/// one race; draws are independent.
class NameGenerator {
public:
    static constexpr std::size_t kNameCount = 202;

    /// One entry of names(), each equally likely, from the run's "names" random stream.
    static std::string GetRandomName();
    static const std::array<const char*, kNameCount>& names();
};

}  // namespace kitrace
