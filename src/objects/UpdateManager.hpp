#pragma once

#include <memory>
#include <vector>

class GameObject;

// The objects whose components every simulation step updates.
class UpdateManager
{
public:
    static UpdateManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    void addObject(std::shared_ptr<GameObject> object);

    std::vector<std::shared_ptr<GameObject>> objects;

private:
    UpdateManager();
};
