#pragma once

#include "game/core/Singleton.h"

namespace QuorvexSDK {

// The layer's found-or-created singleton (see Singleton). Once the held T has been destroyed (the
// application is closing) Instance() answers null for good, so nothing torn down late brings the
// layer back.
template <typename T> class QV_Singleton : public Singleton<T>
{
public:
    static bool IsQuit() { return Singleton<T>::_isQuit; }

protected:
    void OnDestroy() override
    {
        if (Singleton<T>::instance.Get() == this)
            Singleton<T>::Destroy();
    }
};

} // namespace QuorvexSDK
