/*
 * Draws display names from a fixed table built into the program. GetRandomName picks an index from
 * a named random stream and copies that entry into a string. It remembers nothing about earlier
 * draws, so a caller needing distinct names has to check for repeats itself.
 */
#include "game/modes/NameGenerator.h"

#include "engine/core/Random.h"

namespace kitrace {

// The number of entries must match kNameCount. One too many does not compile, but one too few
// compiles and leaves a null pointer at the end, which GetRandomName would then turn into a string
// with undefined behaviour. Change the constant together with the list.
const std::array<const char*, NameGenerator::kNameCount>& NameGenerator::names() {
    // Mostly five to seven letters: long enough to look real, short enough for the label.
    static const std::array<const char*, kNameCount> list{
        "Amelia", "Sofia", "Hannah", "Chloe", "Isabel", "Olivia", "Mariam", "Leila", "Yasmin", "Priya", "Ananya",
        "Mei", "Yuki", "Hana", "Sakura", "Ingrid", "Astrid", "Freya", "Elena", "Marta", "Lucia", "Carmen", "Nadia",
        "Irina", "Tatiana", "Zofia", "Agnes", "Greta", "Klara", "Aisha", "Fatima", "Zara", "Amara", "Nia", "Imani",
        "Ayana", "Keiko", "Naomi", "Rachel", "Miriam", "Esther", "Sarah", "Chiara", "Giulia", "Paola", "Bianca",
        "Camila", "Valeria", "Daniela", "Mariana", "Lorena", "Renata", "Beatriz", "Paloma", "Noemi", "Elodie",
        "Camille", "Margot", "Manon", "Lea", "Amelie", "Sophie", "Emma", "Sanna", "Elina", "Linnea", "Ebba",
        "Sigrid", "Valentina", "Kavya", "Meera", "Deepa", "Sunita", "Aiko", "Soraya", "Dalia", "Farah", "Salma",
        "Ayesha", "Zainab", "Adaeze", "Chioma", "Thandi", "Lerato", "Zuri", "Wanjiru", "Ximena", "Pilar", "Rocio",
        "Omar", "Yusuf", "Karim", "Tariq", "Hassan", "Samir", "Rashid", "Arjun", "Rohan", "Vikram", "Sanjay",
        "Rahul", "Kenji", "Hiroshi", "Takeshi", "Haruto", "Daichi", "Minho", "Seojun", "Liang", "Mateo", "Diego",
        "Javier", "Alvaro", "Rodrigo", "Pablo", "Tomas", "Andres", "Felipe", "Marco", "Luca", "Matteo", "Giorgio",
        "Enzo", "Lorenzo", "Pietro", "Hugo", "Louis", "Jules", "Theo", "Bastien", "Julien", "Lukas", "Jonas",
        "Felix", "Moritz", "Niklas", "Tobias", "Stefan", "Henrik", "Lars", "Erik", "Anders", "Magnus", "Oskar",
        "Emil", "Viktor", "Dmitri", "Pavel", "Sergei", "Mikhail", "Bogdan", "Marek", "Tomasz", "Piotr", "Jakub",
        "Ondrej", "Kwame", "Jabari", "Tunde", "Chidi", "Emeka", "Thabo", "Sipho", "Amadou", "Malik", "Idris",
        "Zayd", "Noah", "Liam", "Ethan", "Oliver", "Jack", "Harry", "George", "Samuel", "Daniel", "Nathan",
        "Aaron", "Isaac", "Caleb", "Owen", "Rhys", "Dylan", "Callum", "Finn", "Declan", "Ronan", "Cormac", "Aidan",
        "Connor", "Carlos", "Miguel", "Rafael", "Bruno", "Thiago", "Gustavo", "Joao", "Sebastian", "Bo", "Ty",
        "Anton", "The Red Fox",
    };
    return list;
}

// The upper bound has to be exclusive: with 202 entries the valid indexes are 0 to 201, and the
// array access is not checked. Adding, removing or reordering entries changes which names a given
// seed produces.
std::string NameGenerator::GetRandomName() {
    const auto& list = names();
    const int i = engine::RandomStreams::Get("names").Range(0, static_cast<int>(list.size()));
    return list[static_cast<std::size_t>(i)];
}

}  // namespace kitrace
