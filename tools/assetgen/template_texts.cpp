/*
 * Maps the English wording of a template title to its row of translations. The rows live in one
 * table built on first use, and a hash of pointers into that table, also built once, answers the
 * lookups. A title without texts of its own is looked up here by its exact English text, so the
 * wording in the designs and the first column of the table have to change together. A title that
 * has no row stops with an exception instead of staying untranslated.
 */
#include "translations.h"

#include <QHash>

#include <stdexcept>

namespace assetgen {

// The titles the library's templates carry, in every language. A template
// keeps them beside its text layers (Texts.json), so it opens in the user's
// language.
const std::vector<Translation>& templateTexts() {
  // Built on the first call and constant from then on, which the pointers kept by templateText()
  // rely on. Strings are matched to languages by position alone: English, German, French, Spanish,
  // Italian, Portuguese, Dutch, Polish. Two strings swapped within a row still compile and show up
  // in the wrong language. The English string is the key, so it has to equal the design's title to
  // the letter, punctuation included, as in "We Did It!". Rows can stand in any order, but each
  // English text should occur once.
  static const std::vector<Translation> table = {
      {"Our Weekend", "Unser Wochenende", "Notre week-end", "Nuestro fin de semana",
       "Il nostro weekend", "Nosso fim de semana", "Ons weekend", "Nasz weekend"},
      {"Twelve Months", "Zwölf Monate", "Douze mois", "Doce meses", "Dodici mesi", "Doze meses",
       "Twaalf maanden", "Dwanaście miesięcy"},
      {"Greetings from the Coast", "Grüße von der Küste", "Bons baisers de la côte",
       "Saludos desde la costa", "Saluti dalla costa", "Lembranças do litoral",
       "Groeten van de kust", "Pozdrowienia znad morza"},
      {"Forever", "Für immer", "Pour toujours", "Para siempre", "Per sempre", "Para sempre",
       "Voor altijd", "Na zawsze"},
      {"Movie Night", "Filmabend", "Soirée cinéma", "Noche de cine", "Serata film",
       "Noite de cinema", "Filmavond", "Wieczór filmowy"},
      {"With Love", "In Liebe", "Avec amour", "Con cariño", "Con amore", "Com amor", "Met liefde",
       "Z miłością"},
      {"Together", "Zusammen", "Ensemble", "Juntos", "Insieme", "Juntos", "Samen", "Razem"},
      {"Happy Birthday", "Alles Gute zum Geburtstag", "Joyeux anniversaire", "Feliz cumpleaños",
       "Buon compleanno", "Feliz aniversário", "Gefeliciteerd", "Wszystkiego najlepszego"},
      {"Star of the Day", "Star des Tages", "Vedette du jour", "Estrella del día",
       "Star del giorno", "Estrela do dia", "Ster van de dag", "Gwiazda dnia"},
      {"One Year Old", "Ein Jahr alt", "Déjà un an", "Un añito", "Un anno", "Um aninho", "Eén jaar",
       "Roczek"},
      {"Many Happy Returns", "Viel Glück und viel Segen", "Bon anniversaire",
       "Que cumplas muchos más", "Cento di questi giorni", "Muitas felicidades", "Nog vele jaren",
       "Sto lat"},
      {"Generations", "Generationen", "Générations", "Generaciones", "Generazioni", "Gerações",
       "Generaties", "Pokolenia"},
      {"Home Sweet Home", "Trautes Heim", "Douce maison", "Hogar, dulce hogar", "Casa dolce casa",
       "Lar, doce lar", "Oost west, thuis best", "Domowe zacisze"},
      {"Family Reunion", "Familientreffen", "Réunion de famille", "Reunión familiar",
       "Riunione di famiglia", "Reunião de família", "Familiereünie", "Zjazd rodzinny"},
      {"Summer Days", "Sommertage", "Jours d'été", "Días de verano", "Giorni d'estate",
       "Dias de verão", "Zomerdagen", "Letnie dni"},
      {"Beach Day", "Strandtag", "Journée à la plage", "Día de playa", "Giornata al mare",
       "Dia de praia", "Stranddag", "Dzień na plaży"},
      {"Autumn Colours", "Herbstfarben", "Couleurs d'automne", "Colores de otoño",
       "Colori d'autunno", "Cores do outono", "Herfstkleuren", "Barwy jesieni"},
      {"Snow Days", "Schneetage", "Jours de neige", "Días de nieve", "Giorni di neve",
       "Dias de neve", "Sneeuwdagen", "Śnieżne dni"},
      {"Season's Greetings", "Frohe Festtage", "Meilleurs vœux", "Felices fiestas", "Buone feste",
       "Boas festas", "Fijne feestdagen", "Wesołych świąt"},
      {"Wish You Were Here", "Wärst du doch hier", "Si tu étais là", "Ojalá estuvieras aquí",
       "Vorrei che fossi qui", "Queria você aqui", "Was je maar hier", "Szkoda, że cię tu nie ma"},
      {"Sunny Coast", "Sonnige Küste", "Côte ensoleillée", "Costa soleada", "Costa assolata",
       "Costa ensolarada", "Zonnige kust", "Słoneczne wybrzeże"},
      {"Island Hopping", "Inselhüpfen", "D'île en île", "De isla en isla", "Di isola in isola",
       "De ilha em ilha", "Eilandhoppen", "Z wyspy na wyspę"},
      {"City Lights", "Lichter der Stadt", "Lumières de la ville", "Luces de la ciudad",
       "Luci della città", "Luzes da cidade", "Lichtjes van de stad", "Światła miasta"},
      {"Weekend Away", "Wochenende weg", "Week-end ailleurs", "Fin de semana fuera",
       "Weekend fuori porta", "Fim de semana fora", "Weekendje weg", "Weekend za miastem"},
      {"Save the Date", "Merkt euch den Tag", "Réservez la date", "Reserva la fecha",
       "Segnatevi la data", "Reserve a data", "Noteer de datum", "Zarezerwuj datę"},
      {"We're Getting Married", "Wir heiraten", "Nous nous marions", "Nos casamos", "Ci sposiamo",
       "Vamos nos casar", "Wij gaan trouwen", "Bierzemy ślub"},
      {"Together Forever", "Für immer vereint", "Ensemble pour toujours", "Juntos para siempre",
       "Insieme per sempre", "Juntos para sempre", "Samen voor altijd", "Razem na zawsze"},
      {"Just Married", "Frisch verheiratet", "Jeunes mariés", "Recién casados", "Sposi novelli",
       "Recém-casados", "Pas getrouwd", "Nowożeńcy"},
      {"Our Big Day", "Unser großer Tag", "Notre grand jour", "Nuestro gran día",
       "Il nostro grande giorno", "Nosso grande dia", "Onze grote dag", "Nasz wielki dzień"},
      {"Thank You", "Danke", "Merci", "Gracias", "Grazie", "Obrigado", "Bedankt", "Dziękujemy"},
      {"Thank You for Celebrating with Us", "Danke, dass ihr mit uns gefeiert habt",
       "Merci d'avoir fêté ce jour avec nous", "Gracias por celebrarlo con nosotros",
       "Grazie per aver festeggiato con noi", "Obrigado por celebrar conosco",
       "Bedankt dat jullie met ons hebben gevierd", "Dziękujemy, że świętowaliście z nami"},
      {"Welcome, Little One", "Willkommen, kleiner Schatz", "Bienvenue, petit trésor",
       "Bienvenido, pequeñín", "Benvenuto, piccolino", "Bem-vindo, pequenino", "Welkom, kleintje",
       "Witaj, maleństwo"},
      {"Hello World", "Hallo Welt", "Bonjour le monde", "Hola, mundo", "Ciao, mondo", "Olá, mundo",
       "Hallo wereld", "Witaj, świecie"},
      {"Our Little Star", "Unser kleiner Stern", "Notre petite étoile", "Nuestra pequeña estrella",
       "La nostra piccola stella", "Nossa estrelinha", "Ons kleine sterretje",
       "Nasza mała gwiazdka"},
      {"My First Year", "Mein erstes Jahr", "Ma première année", "Mi primer año",
       "Il mio primo anno", "Meu primeiro ano", "Mijn eerste jaar", "Mój pierwszy rok"},
      {"First Steps", "Erste Schritte", "Premiers pas", "Primeros pasos", "Primi passi",
       "Primeiros passos", "Eerste stapjes", "Pierwsze kroki"},
      {"Sweet Dreams", "Träum süß", "Fais de beaux rêves", "Dulces sueños", "Sogni d'oro",
       "Bons sonhos", "Slaap lekker", "Słodkich snów"},
      {"First Day of School", "Erster Schultag", "Premier jour d'école", "Primer día de colegio",
       "Primo giorno di scuola", "Primeiro dia de aula", "Eerste schooldag",
       "Pierwszy dzień w szkole"},
      {"Back to School", "Wieder in der Schule", "C'est la rentrée", "Vuelta al cole",
       "Si torna a scuola", "Volta às aulas", "Weer naar school", "Powrót do szkoły"},
      {"Congratulations, Graduate!", "Glückwunsch zum Abschluss!",
       "Félicitations pour ton diplôme !", "¡Felicidades por tu graduación!",
       "Congratulazioni per il diploma!", "Parabéns pela formatura!",
       "Gefeliciteerd met je diploma!", "Gratulujemy dyplomu!"},
      {"We Did It!", "Geschafft!", "On l'a fait !", "¡Lo logramos!", "Ce l'abbiamo fatta!",
       "Conseguimos!", "Het is gelukt!", "Udało się!"},
      {"Our Class", "Unsere Klasse", "Notre classe", "Nuestra clase", "La nostra classe",
       "Nossa turma", "Onze klas", "Nasza klasa"},
      {"My School Year", "Mein Schuljahr", "Mon année scolaire", "Mi año escolar",
       "Il mio anno scolastico", "Meu ano letivo", "Mijn schooljaar", "Mój rok szkolny"},
      {"Merry Christmas", "Frohe Weihnachten", "Joyeux Noël", "Feliz Navidad", "Buon Natale",
       "Feliz Natal", "Vrolijk kerstfeest", "Wesołych Świąt"},
      {"Peace and Joy", "Frieden und Freude", "Paix et joie", "Paz y alegría", "Pace e gioia",
       "Paz e alegria", "Vrede en vreugde", "Pokój i radość"},
      {"Happy Easter", "Frohe Ostern", "Joyeuses Pâques", "Felices Pascuas", "Buona Pasqua",
       "Feliz Páscoa", "Vrolijk Pasen", "Wesołego Alleluja"},
      {"Happy New Year", "Frohes neues Jahr", "Bonne année", "Feliz Año Nuevo", "Buon anno",
       "Feliz Ano Novo", "Gelukkig nieuwjaar", "Szczęśliwego Nowego Roku"},
      {"Cheers!", "Prost!", "Santé !", "¡Salud!", "Cin cin!", "Saúde!", "Proost!", "Na zdrowie!"},
      {"Trick or Treat", "Süßes oder Saures", "Un bonbon ou un sort", "¿Truco o trato?",
       "Dolcetto o scherzetto", "Doces ou travessuras", "Snoep of je leven",
       "Cukierek albo psikus"},
      {"Happy Halloween", "Fröhliches Halloween", "Joyeux Halloween", "Feliz Halloween",
       "Buon Halloween", "Feliz Halloween", "Fijne Halloween", "Wesołego Halloween"},
      {"Best Friend", "Bester Freund", "Meilleur ami", "Mejor amigo", "Migliore amico",
       "Melhor amigo", "Beste vriend", "Najlepszy przyjaciel"},
      {"Good Dog", "Braver Hund", "Bon chien", "Buen perro", "Bravo cane", "Bom cachorro",
       "Brave hond", "Dobry pies"},
      {"Cat Nap", "Katzenschläfchen", "Sieste de chat", "Siesta gatuna", "Pisolino felino",
       "Soneca de gato", "Kattendutje", "Kocia drzemka"},
      {"Little Tiger", "Kleiner Tiger", "Petit tigre", "Pequeño tigre", "Piccola tigre",
       "Pequeno tigre", "Kleine tijger", "Mały tygrys"},
      {"Match Day", "Spieltag", "Jour de match", "Día de partido", "Giorno della partita",
       "Dia de jogo", "Wedstrijddag", "Dzień meczu"},
      {"Champions", "Meister", "Champions", "Campeones", "Campioni", "Campeões", "Kampioenen",
       "Mistrzowie"},
      {"Finish Line", "Ziellinie", "Ligne d'arrivée", "Línea de meta", "Traguardo",
       "Linha de chegada", "Finish", "Meta"},
      {"Go Team!", "Auf geht's!", "Allez l'équipe !", "¡Vamos, equipo!", "Forza ragazzi!",
       "Vai, time!", "Hup, team!", "Naprzód, drużyno!"},
  };
  // Returns the table itself, not a copy, so every caller sees the same rows at the same
  // addresses. That is what allows templateText() to hand out references to single rows.
  return table;
}

// Finds the row for one English title. The match is exact and case-sensitive: "Happy Birthday" is
// found, while "Happy birthday" or a trailing space ends in the exception. "Together" and
// "Together Forever" are separate keys, and no part of a text is ever matched.
const Translation& templateText(const QString& english) {
  // The lambda runs once, on the first call, and its result initialises the static map; later
  // calls go straight to the lookup. The language guards this initialisation, so threads that
  // arrive together wait for the one that is building the map.
  static const QHash<QString, const Translation*> byText = [] {
    // Comes before the indexing and covers the whole table, not just the title asked for. If it
    // throws, the map counts as not initialised and the next call runs the lambda again.
    requireComplete(templateTexts(), "template_texts.cpp");
    QHash<QString, const Translation*> map;
    // `t` has to be a reference: with a copy, &t would point to a loop variable that is gone after
    // each pass. The keys are decoded as UTF-8 to compare equal to the QString titles. If an
    // English text occurred twice, insert() would replace the first entry, and the later row would
    // win without notice.
    for (const Translation& t : templateTexts()) map.insert(QString::fromUtf8(t.english), &t);
    return map;
  }();
  // value() gives a default-constructed pointer, that is nullptr, when the key is missing. It adds
  // nothing to the map, which is const, so an unknown title leaves no trace.
  const Translation* t = byText.value(english);
  // The message names both the title and the source file, because the usual cause is a design
  // whose title was added or reworded without its row in the table.
  if (t == nullptr)
    throw std::runtime_error("no translations for the title \"" + english.toStdString() +
                             "\" (tools/assetgen/template_texts.cpp)");
  // The row belongs to the static table, so callers may keep the reference while the program runs
  // and have nothing to free.
  return *t;
}

}  // namespace assetgen
