#pragma once

#include "net/flat.h"
#include "tests/server/codes.h"
#include "tests/server/records.h"
#include "tests/server/registry.h"

#include <functional>

class CPeer;
class CServer;

/// One message of a client, while its handler runs. A handler reads the whole body and returns if IsMalformed before it
/// changes anything; the peer then reports the message and hangs up.
struct Request {
    using Handler = std::function<void(Request&)>;

    bool IsMalformed() const { return body.HasFailed() || body.GetReadRemaining() != 0; }

    // These three are for requests that need a login.
    Id GetUserId() const;
    Account& GetAccount() const;
    CUserView GetView() const;

    /// Puts the job's id in front.
    void Reply(CFlat reply) const;
    void Reply(Status status) const;
    /// Gives the record's flags word.
    RecordBits ReplyRecord(const StoredItem& item, RecordBits bits) const;
    /// A flags word without a record.
    void ReplyEndWord(RecordBit word) const;
    /// Ends the job by notification.
    void End(Status status) const;

    /// Has the client's next message under this job's id, its end message excepted, go to `handler`, once.
    void Continue(Handler handler) const;

    CServer& server;
    CStore& store;
    CPeer& peer;
    Code code;
    Job job;
    CFlat& body;
};

/// How a request answers when a test has it refused. `text` is for the refusals that carry one.
using Refusal = void (*)(Request& request, Status status, const std::string& text);

void RefuseWithStatus(Request& request, Status status, const std::string& text);
void RefuseWithEnd(Request& request, Status status, const std::string& text);
/// For a request that has no job, and so no answer.
void RefuseSilently(Request& request, Status status, const std::string& text);

struct RequestEntry {
    Code key;
    void (*handle)(Request& request);
    Refusal refuse = RefuseWithStatus;
    /// Whether a job's id follows the code.
    bool hasJob = true;
};

/// Each file of requests/ has one.
using CRequestTable = CRegistry<RequestEntry>;
