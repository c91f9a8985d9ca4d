/*
 * Runs one simulator session. Start parses the choice, creates the back end, adds every catalogue
 * keyboard and plugs in the chosen one. OpenTrace and Listen attach a trace file and a control
 * server to that back end. Until Start has created the back end, OpenTrace does nothing and Listen
 * fails.
 */
#include "sim/sim_session.h"

#include "sim/sim_control.h"
#include "sim/sim_setup.h"

bool SimSession::Start(const Catalogue& catalogue, const CString& programFolder, const CString& choice, CString& error)
{
    SimChoice parsed;
    if (!ParseSimChoice(choice, catalogue, parsed, &error)) return false;
    m_sim = SimBackend::Create();
    const std::vector<SimModel> models = LoadSimModels(catalogue, programFolder);
    // A negative result means the device type has no model or none of the asked modes could be
    // plugged. The message then lists which of modes 0..2 the keyboard's model offers.
    if (SetUpSimulator(*m_sim, models, parsed) < 0) {
        // Say which connections the keyboard has.
        QStringList has;
        for (const SimModel& m : models)
            if (m.deviceType == parsed.deviceType)
                for (int mode = 0; mode < 3; ++mode)
                    if (m.Connection(mode)) has << QString::fromLatin1(ConnectModeName(mode));
        error = u"the simulated keyboard %1 has none of the connections asked for; valid modes for it: %2"_qs.arg(
            parsed.deviceType).arg(has.isEmpty() ? u"none"_qs : has.join(u", "_qs));
        return false;
    }
    m_deviceType = parsed.deviceType;
    return true;
}

bool SimSession::OpenTrace(const CString& file, CString& error)
{
    // An empty file name is not an error; tracing simply stays off.
    if (!m_sim || file.isEmpty()) return true;
    auto trace = std::make_shared<SimTrace>();
    if (!trace->OpenFile(file.toStdString())) {
        error = u"cannot write the trace file "_qs + file;
        return false;
    }
    m_trace = trace;
    m_sim->SetTrace(m_trace);
    return true;
}

bool SimSession::Listen(const std::string& socketPath, CString& error)
{
    if (!m_sim) return false;
    m_server = std::make_unique<SimControlServer>(m_sim);
    std::string why;
    if (!m_server->Start(socketPath.empty() ? DefaultSimSocketPath() : socketPath, &why)) {
        error = QString::fromStdString(why);
        // The server is dropped on failure, so StopListening later finds none to stop.
        m_server.reset();
        return false;
    }
    return true;
}

void SimSession::StopListening()
{
    if (m_server) m_server->Stop();
    m_server.reset();
}
