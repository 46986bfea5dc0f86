# The game's jobs: one row each, in the order of their game modes. This is the one list
# of jobs; the game, the generators, check-content, autoplay and the benchmarks read it
# (jobs/job_table.cmake writes what they read). Level scene s plays the job of mode
# ((s - 1) mod the number of rows) + 1, and each job has SCENES_PER_JOB scenes.
#
#   MODE           its game mode: the row's place in the list
#   NAME           how autoplay, check-content and the benchmarks name it
#   STRIP          the word the menu's strip of jobs shows (its badge: UI/Job + MODE)
#   SOURCES        its game code in jobs/<folder>/, its scene rules included
#   SCRIPTS        the script types its scenes name, each followed by its header
#   SCENE_RULES    the function that states what its scenes hold (check-content runs it)
#   PLAYER         its autoplayer's source beside it, and the function that makes it
#   HEAD           its customer, "UI/head" + HEAD; LIKES: that customer shows like emojis
#   SONG           its music (content/generators/songs.cpp), "Sounds/background" + MODE
#   PICTURE_SCALE  the resolution scale on Android
# Adding a job: docs/jobs.md.
set(CHORECHAMP_SCENES_PER_JOB 4)

chorechamp_job(chop MODE 1 NAME "chop logs" STRIP "CHOP"
  SOURCES choop.cpp strength_bar_trigger.cpp log_cuts.cpp chop_scene_rules.cpp
  SCRIPTS Choop jobs/chop/choop.h StrengthBarTrigger jobs/chop/strength_bar_trigger.h LogCuts jobs/chop/log_cuts.h
  SCENE_RULES chopSceneRules PLAYER chop_player.cpp makeChopPlayer
  HEAD 2 LIKES SONG chopLogs PICTURE_SCALE 0.7)
chorechamp_job(delivery MODE 2 NAME "delivery" STRIP "DELIVER"
  SOURCES delivery.cpp delivery_scene_rules.cpp
  SCRIPTS Delivery jobs/delivery/delivery.h
  SCENE_RULES deliverySceneRules PLAYER delivery_player.cpp makeDeliveryPlayer
  HEAD 4 SONG deliverPackages PICTURE_SCALE 0.7)
chorechamp_job(feeding MODE 3 NAME "feeding" STRIP "FEED"
  SOURCES feed.cpp fruit.cpp food_sprite.cpp feeding_scene_rules.cpp
  SCRIPTS Feed jobs/feeding/feed.h Fruit jobs/feeding/fruit.h
  SCENE_RULES feedingSceneRules PLAYER feeding_player.cpp makeFeedingPlayer
  HEAD 3 SONG feedAnimals PICTURE_SCALE 0.7)
chorechamp_job(inspection MODE 4 NAME "inspection" STRIP "INSPECT"
  SOURCES inspection.cpp button_ig.cpp judged_mark.cpp inspection_scene_rules.cpp
  SCRIPTS Inspection jobs/inspection/inspection.h ButtonIG jobs/inspection/button_ig.h
    JudgedMark jobs/inspection/judged_mark.h
  SCENE_RULES inspectionSceneRules PLAYER inspection_player.cpp makeInspectionPlayer
  HEAD 5 LIKES SONG inspectBottles PICTURE_SCALE 0.7)
chorechamp_job(painting MODE 5 NAME "painting" STRIP "PAINT"
  SOURCES paint.cpp painting_scene_rules.cpp
  SCRIPTS Paint jobs/painting/paint.h
  SCENE_RULES paintingSceneRules PLAYER painting_player.cpp makePaintingPlayer
  HEAD 6 SONG paintFence PICTURE_SCALE 0.7)
chorechamp_job(shelves MODE 6 NAME "shelves" STRIP "STOCK"
  SOURCES regal.cpp shelves_scene_rules.cpp
  SCRIPTS Regal jobs/shelves/regal.h
  SCENE_RULES shelvesSceneRules PLAYER shelves_player.cpp makeShelvesPlayer
  HEAD 1 SONG fillShelves PICTURE_SCALE 0.7)
chorechamp_job(mowing MODE 7 NAME "mowing" STRIP "MOW"
  SOURCES mow.cpp mowing_scene_rules.cpp
  SCRIPTS Mow jobs/mowing/mow.h
  SCENE_RULES mowingSceneRules PLAYER mowing_player.cpp makeMowingPlayer
  HEAD 7 LIKES SONG mowLawn PICTURE_SCALE 0.55)
