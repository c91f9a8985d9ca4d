/*
 * Runs a transaction's steps in order through the device manager, with Perform mapping each step
 * kind to one manager primitive. RunTransaction checks for cancellation before each step and stops
 * at the first failure. If a configuration block was opened and the failing step neither opens nor
 * closes one, it still performs the first later closing step. RunResult counts performed and
 * failed steps; a cancelled run is stopped with no failure, so Ok() stays true.
 */
#include "link/command_runner.h"

#include <cstring>

#include "link/report_sizes.h"

namespace {

bool Perform(HidDeviceManager& m, const LinkStep& s)
{
    switch (s.kind) {
    case LinkStep::kFeature: {
        // One report: the acknowledge is read back with the whole report's length.
        uint8_t payload[kFeatureReportSize] = {};
        // Bytes past kPayloadSize are dropped, and the rest of the report stays zero.
        std::memcpy(payload, s.bytes.data(), std::min<size_t>(s.bytes.size(), kPayloadSize));
        return m.SendFeature(payload, kFeatureReportSize, s.acknowledge);
    }
    case LinkStep::kFeatureBlock: return m.SendFeature(s.bytes.data(), int(s.bytes.size()), false);
    case LinkStep::kBurst:
        // A short burst is padded to a full report; a longer one goes out as its bytes lie.
        if (s.bytes.size() <= size_t(kPayloadSize)) {
            uint8_t payload[kFeatureReportSize] = {};
            std::memcpy(payload, s.bytes.data(), s.bytes.size());
            return m.SendFeatureBurst(payload, kFeatureReportSize);
        }
        return m.SendFeatureBurst(s.bytes.data(), int(s.bytes.size()));
    case LinkStep::kExchange: {
        uint8_t buffer[kReceiverBufferSize] = {};
        // Truncated or zero-padded to the receiver buffer size.
        std::memcpy(buffer, s.bytes.data(), std::min<size_t>(s.bytes.size(), kReceiverBufferSize));
        return m.ExchangeReport(buffer, s.checksumLength);
    }
    case LinkStep::kScreenBlock:
        // A held block is sent from the caller's memory. Otherwise a step shorter than one screen
        // block fails without sending.
        if (s.held) return m.SendScreenBlock(s.held);
        return s.bytes.size() >= size_t(kScreenBlockSize) && m.SendScreenBlock(s.bytes.data());
    // Sleeps on the manager's clock, which may be a manual one, and never fails.
    case LinkStep::kPause: m.Clock().SleepMs(s.pauseMs); return true;
    }
    return false;
}

}  // namespace

RunResult RunTransaction(HidDeviceManager& manager, const Transaction& t, const ProgressCallback& progress)
{
    RunResult r;
    bool blockOpen = false;
    for (size_t i = 0; i < t.steps.size(); ++i) {
        const LinkStep& s = t.steps[i];
        if (manager.ExchangesCancelled()) {
            r.stopped = true;
            break;
        }
        ++r.steps;
        if (!Perform(manager, s)) {
            ++r.failed;
            r.stopped = true;
            // The block begun is ended (its own failure is counted too).
            if (blockOpen && !s.closesBlock && !s.opensBlock)
                for (size_t j = i + 1; j < t.steps.size(); ++j)
                    if (t.steps[j].closesBlock) {
                        ++r.steps;
                        if (!Perform(manager, t.steps[j])) ++r.failed;
                        break;
                    }
            break;
        }
        // Set only after success, so an opening step that fails leaves no block to close.
        if (s.opensBlock) blockOpen = true;
        if (s.closesBlock) blockOpen = false;
        // Progress is reported only for steps that succeeded and carry a non-negative percentage.
        if (s.progress >= 0 && progress) progress(s.progress);
    }
    return r;
}
