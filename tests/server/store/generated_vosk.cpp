/*
 * Fills a store with as many sections and discussions as VoskSize asks for. Nothing is random:
 * authors and parents follow from the running numbers.
 */
#include "platform/core/text.h"
#include "tests/server/store/vosk_builder.h"
#include "tests/server/store/vosks.h"

#include <algorithm>

namespace {

constexpr int kAge = 30;
constexpr char kFiller[] = "The gauge at the north pier was read at six, at noon and at six again, and each time it "
                           "agreed with the staff to within a centimetre.";

void AddDiscussion(CVoskBuilder& vosk, Id section, int number, int replies)
{
    const CVoskBuilder::People& p = vosk.GetPeople();
    const Id authors[] = {p.ben, p.carla, p.david, p.eva, p.jan, p.priya};
    // Discussion 7 opens with authors[7 % 6], carla, and its first reply is by david.
    const auto authorOf = [&](int reply) { return authors[(number + reply) % std::size(authors)]; };

    std::vector<Id> ids = {vosk.Post(Kind::Subject, section, authorOf(0), Format("Discussion %d", number), kFiller)};
    // Halving the index builds a tree: reply 1 answers the subject, replies 2 and 3 answer reply
    // 1, and 4 and 5 answer reply 2.
    for (int reply = 1; reply <= replies; ++reply)
        ids.push_back(vosk.Reply(ids[reply / 2], authorOf(reply), Format("Reply %d.%d\n%s", number, reply, kFiller)));
}

} // namespace

void GenerateVosk(CStore& store, std::string_view password, const VoskSize& size)
{
    CVoskBuilder vosk(store, password);
    std::vector<Id> sections = {vosk.Section(kNoId, "Section 1")};
    for (int number = 2; number <= size.sections; ++number)
        sections.push_back(vosk.Section(sections.front(), Format("Section %d", number)));
    vosk.CatchUp();

    vosk.SetAge(kAge);
    int number = 0;
    for (size_t index = 0; index < sections.size(); ++index) {
        // Sections past the end of the list take its last count: {5, 2} gives four sections 5, 2,
        // 2 and 2 discussions.
        const int count = size.discussions[std::min(index, size.discussions.size() - 1)];
        for (int i = 0; i < count; ++i)
            AddDiscussion(vosk, sections[index], ++number, size.replies);
    }
}
