/*
 * Builds a small office's Vosk with a fixed story: sections, discussions, documents, marks and
 * late news. Build runs the steps in order, and they hand ids on to one another through members,
 * so that a later step can answer, revise or mark what an earlier one posted. The postings go
 * through a CVoskBuilder on the given store; grants and a document's lock are written into the
 * store directly.
 */
#include "tests/server/store/vosk_builder.h"
#include "tests/server/store/vosks.h"

namespace {

constexpr int kHigh = 1;
constexpr int kNormal = 2;
constexpr int kLow = 3;

/// Tells the story in the order in which it happened, as ids grow with time.
class CSample {
public:
    // m_by refers to the builder's own people, so m_vosk has to be initialized first; the order of
    // the member declarations sees to that, not the order in this list.
    CSample(CStore& store, std::string_view password)
        : m_store(store), m_vosk(store, password), m_by(m_vosk.GetPeople())
    {
    }

    // The ages count down from 24 to 1, in step with the story. AddSections comes first because
    // the other steps post into its sections, and AddNews last because it answers and revises what
    // they left in the members.
    void Build()
    {
        AddSections();
        m_vosk.SetAge(24);
        AddWelcome();
        m_vosk.SetAge(17);
        AddDocuments();
        m_vosk.SetAge(9);
        AddEngineeringTalk();
        m_vosk.SetAge(5);
        AddOtherTalk();
        m_vosk.CatchUp();
        AddMarks();
        m_vosk.SetAge(1);
        AddNews();
    }

private:
    void AddSections()
    {
        // Tidewater has to come before Lounge: CStore::Add gives the root id to the first section
        // that belongs to no user.
        m_company = m_vosk.Section(kNoId, "Tidewater", 1);
        m_engineering = m_vosk.Section(m_company, "Engineering", 2);
        m_firmware = m_vosk.Section(m_engineering, "Firmware", 3);
        m_hardware = m_vosk.Section(m_engineering, "Hardware", 4);
        m_sales = m_vosk.Section(m_company, "Sales", 5);
        m_support = m_vosk.Section(m_company, "Support", 6);
        m_management = m_vosk.Section(m_company, "Management", 7);
        // No step posts here, so the id is not kept.
        m_vosk.Section(m_company, "Archive", 8);
        m_lounge = m_vosk.Section(kNoId, "Lounge", 9);

        // Assigning replaces the whole map, so grants that a section had before are gone.
        // Engineers get Delete on top of the member rights; in Management the managers have all
        // rights and everyone else is left with See.
        GetGrants(m_engineering) = {{m_by.ann, kAllRights}, {m_by.engineers, kMemberRights | Right::Delete}};
        GetGrants(m_management) = {{m_by.managers, kAllRights}, {kEveryoneId, Right::See}};
    }

    void AddWelcome()
    {
        m_vosk.Post(Kind::Bulletin, m_company, m_by.grace, "Welcome to Vantrell",
                    "This is where we talk things over, so that nobody has to be in the room to know what was "
                    "decided.\n\n"
                    "Each tile is a section. A jewel on a tile or beside a line means that there is something you "
                    "have not read. Open a subject to see its replies, and answer the very message you mean, so that "
                    "the thread stays easy to follow.\n\n"
                    "Mark the discussions you care about and the Track window will tell you when they move. Your "
                    "Personal section is for conversations that only their participants can see.");

        // A thread four levels deep, move, lab, stays and a last answer, beside Ben's reply
        // directly under the subject. AddNews answers Ben's, hence m_network.
        const Id move = m_vosk.Post(Kind::Subject, m_company, m_by.david, "Moving to the second floor",
                                    "The lease is signed. We get the whole second floor from the first of next month.");
        const Id lab = m_vosk.Reply(move, m_by.eva, "Does the lab move too? The test tank weighs 600 kg when full.");
        const Id stays = m_vosk.Reply(lab, m_by.david, "The tank stays downstairs. Only the desks go up.");
        m_vosk.Reply(stays, m_by.eva, "Good. Then we will need a second telephone down there.");
        m_network = m_vosk.Reply(move, m_by.ben, "Will the network be ready on the first day?");
    }

    void AddDocuments()
    {
        const Id folder = m_vosk.Post(Kind::Folder, m_engineering, m_by.ann, "Specifications",
                                      "What the TG-200 tide gauge has to do");
        // Each text of the requirements is the one before plus one line: first has points 1 and 2,
        // m_secondDraft adds 3, and AddNews adds 4. Neighbouring revisions thus differ by exactly
        // one new line.
        const std::string first = "TG-200 REQUIREMENTS\n\n1. Range: 0 to 10 m.\n2. One reading every 6 minutes.\n";
        m_secondDraft = first + "3. Twelve months on one battery pack.\n";
        m_requirements = m_vosk.Post(Kind::Document, folder, m_by.ann, "TG200.TXT",
                                     "Requirements, as agreed with Sales", {m_vosk.File(Kind::Revision, "", first)});
        m_vosk.Revise(m_requirements, m_by.eva, "Added the battery life.", m_secondDraft);

        const Id protocol = m_vosk.Post(
            Kind::Document, folder, m_by.ben, "SERIAL.TXT", "Commands of the service port",
            {m_vosk.File(Kind::Revision, "",
                         "SERVICE PORT\n\n9600 baud, 8 bits, no parity.\n\nR  read the level\nT  set the clock\n"
                         "D  dump the log\n")});
        // Locks the document by writing to the stored item, which has to exist by now, as Get
        // throws for an unknown id.
        m_store.Get(protocol).As<DocumentData>().lockOwner = m_by.ben;

        const Id units = m_vosk.Post(Kind::Subject, folder, m_by.priya, "Metres or feet?",
                                     "The manual uses both. Which one should the display show when it leaves us?");
        m_vosk.Reply(units, m_by.ann, "Metres, with a setting for feet.");
    }

    void AddEngineeringTalk()
    {
        // Two branches stay open for AddNews: m_drift, two replies down, and m_manual, directly
        // under the subject.
        m_schedule = m_vosk.Post(
            Kind::Subject, m_engineering, m_by.ann, "TG-200 release schedule",
            "Here is the plan as it stands.\n\n"
            "The second batch of boards arrives in two weeks. Ben freezes the firmware a week after that, and then we "
            "leave three gauges on the Port Alder pier for a full month. If their logs agree with the harbor's own "
            "staff gauge, we ship.\n\nSpeak up now if any of this looks too tight.");
        const Id freeze =
            m_vosk.Reply(m_schedule, m_by.ben, "The freeze is fine, if the clock drift is solved by then.");
        m_drift = m_vosk.Reply(freeze, m_by.eva, "The new boards have a better crystal. That should take care of it.");
        m_manual = m_vosk.Reply(m_schedule, m_by.priya, "I need a working gauge for a few days to finish the manual.");

        // The literal is cut after \xB0 because a hex escape takes in every hex digit that
        // follows, and the C would be one. The text speaks of losing about a third, which agrees
        // with the attachment's 66 % at -20.
        m_battery = m_vosk.Post(
            Kind::Subject, m_hardware, m_by.eva, "Battery life in the cold",
            "I ran a pack in the freezer for a week. The figures are attached: we lose about a third at -20 \xB0"
            "C.",
            {m_vosk.File(Kind::Attachment, "BATTERY.TXT",
                         "Temperature   Capacity\n+20 C         100 %\n  0 C          88 %\n-10 C          79 %\n"
                         "-20 C          66 %\n")});
        m_vosk.Reply(m_battery, m_by.ben,
                     "I can let the radio sleep longer when it is cold. That wins most of it back.");

        const Id filter = m_vosk.Post(Kind::Subject, m_firmware, m_by.ben, "Filtering out the waves",
                                      "A plain average over one minute still shows the ferry's wake. Any ideas?");
        const Id median = m_vosk.Reply(filter, m_by.ann, "Try the median of three minutes. A wake is short.");
        m_vosk.Reply(median, m_by.ben, "That did it. The ferry has vanished from the log.");
    }

    void AddOtherTalk()
    {
        const Id show = m_vosk.Post(Kind::Subject, m_sales, m_by.carla, "Boat show in March",
                                    "We have a stand by the main entrance. Who can spare a day?");
        m_vosk.Reply(show, m_by.jan, "I can do the Saturday, and bring the demonstration tank.");

        m_pier =
            m_vosk.Post(Kind::Subject, m_support, m_by.marcus, "Gauge on the north pier reads low",
                        "Since the storm it shows 12 cm less than the staff beside it, at every state of the tide.");
        m_vosk.Reply(m_pier, m_by.jan,
                     "A constant error sounds as if the bracket has moved. I will come out and look.");

        m_vosk.Post(Kind::Subject, m_management, m_by.david, "Next year's budget",
                    "Please send me your figures by the end of the month.");

        const Id lunch = m_vosk.Post(Kind::Subject, m_lounge, m_by.priya, "Lunch on Friday",
                                     "The noodle place on Dock Road has opened again. Shall we try it?");
        m_vosk.Reply(lunch, m_by.ben, "Count me in.");
        // The anonymous user is built in by CStore's constructor and has no account, so this is an
        // author for whom FindAccount returns null.
        m_vosk.Reply(lunch, kAnonymousId, "Anything but the canteen.");

        // The store lists a private discussion in the Personal section of each participant rather
        // than in a shared one, so the replies to it come from David and Ann, its two
        // participants.
        m_review = m_vosk.PrivateSubject({m_by.david, m_by.ann}, "A second engineer for firmware",
                                         "Ann, would another pair of hands help before the release, or only after it?");
        m_vosk.Reply(m_review, m_by.ann, "After it. Ben has no time to show anybody around just now.");
    }

    // The targets are of three sorts: discussions, a section and a document. AddNews then moves
    // some of them: two replies reach the thread of m_schedule, one reaches a subject in Support,
    // and the requirements get a revision, while the battery discussion stays still.
    void AddMarks()
    {
        m_vosk.Mark(m_by.ann, m_schedule, kHigh);
        m_vosk.Mark(m_by.ann, m_battery, kNormal);
        m_vosk.Mark(m_by.ann, m_support, kLow);
        m_vosk.Mark(m_by.ben, m_requirements, kNormal);
    }

    void AddNews()
    {
        m_vosk.Reply(m_network, m_by.grace, "The cables go in next week. Expect an hour without the server.");
        m_vosk.Post(Kind::Subject, m_company, m_by.carla, "Port Alder has ordered twelve gauges",
                    "Our largest order so far. Thank you all, and Jan above all, who kept their old ones running.");
        m_vosk.Reply(m_drift, m_by.ben, "Measured on the first new board: two seconds a month. Solved.");
        m_vosk.Reply(m_manual, m_by.eva, "Take the one on my bench. I have finished with it.");
        m_vosk.Revise(m_requirements, m_by.eva, "Added the temperature range.",
                      m_secondDraft + "4. Works from -20 to +50 C.\n");
        m_vosk.Post(Kind::Subject, m_firmware, m_by.ben, "Build 41 is on the server",
                    "It has the median filter and the longer radio sleep. Please try to break it.");
        // The id is needed at once, since the FYI below refers to this reply.
        const Id bracket = m_vosk.Reply(
            m_pier, m_by.jan,
            "It was the bracket: one of the two bolts had sheared, and the sensor had slid up the pile.\n\n"
            "I have fitted stainless bolts and levelled it against the benchmark. This is the third bracket this "
            "year, so Engineering may want to look at the design before the TG-200 ships with the same one.");
        m_vosk.Fyi(m_by.jan, m_by.ann, bracket, "The TG-200 has the same bracket.");
        m_vosk.Reply(m_review, m_by.david, "Agreed. I will advertise the post in the spring.");
    }

    // Hands out the store's own map, so a change takes effect at once and without a rights check;
    // the id has to be that of a section.
    std::map<Id, Rights>& GetGrants(Id section) { return m_store.Get(section).As<SectionData>().grants; }

    CStore& m_store;
    CVoskBuilder m_vosk;
    const CVoskBuilder::People& m_by;

    // These have no initial value. Build's order sets each before it is read, so a step that is
    // moved forward could use an unset id.
    Id m_company, m_engineering, m_firmware, m_hardware, m_sales, m_support, m_management, m_lounge;
    /// What is answered, revised or marked later on.
    Id m_network, m_requirements, m_schedule, m_drift, m_manual, m_battery, m_pier, m_review;
    std::string m_secondDraft;
};

} // namespace

void BuildSampleVosk(CStore& store, std::string_view password)
{
    CSample(store, password).Build();
}
